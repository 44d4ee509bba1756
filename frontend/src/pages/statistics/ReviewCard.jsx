import { useEffect, useRef, useState } from 'react';
import { offerBlob } from '../../lib/download.js';
import {
  CARD_HEIGHT,
  CARD_WIDTH,
  designColours,
  drawReviewCard,
  loadCardFaces,
  reviewCardText,
} from './reviewCardDrawing.js';

// The year-in-review card, drawn in the page once its faces are loaded, and saved as a PNG.
export function ReviewCard({ review }) {
  const canvas = useRef(null);
  const [drawn, setDrawn] = useState(false);

  useEffect(() => {
    let current = true;
    setDrawn(false);
    loadCardFaces().then(() => {
      if (!current) return;
      drawReviewCard(canvas.current.getContext('2d'), review, designColours());
      setDrawn(true);
    });
    return () => {
      current = false;
    };
  }, [review]);

  const save = () => {
    canvas.current.toBlob((blob) => offerBlob(blob, `quillora-${review.year}-in-review.png`), 'image/png');
  };

  return (
    <section className="statistics-section review-card" aria-labelledby="review-heading">
      <h2 id="review-heading" className="statistics-heading">
        Your {review.year} in review
      </h2>
      <canvas
        ref={canvas}
        className="review-canvas"
        width={CARD_WIDTH}
        height={CARD_HEIGHT}
        role="img"
        aria-label={reviewCardText(review)}
      />
      <button type="button" className="btn btn-secondary" onClick={save} disabled={!drawn}>
        Save as PNG
      </button>
    </section>
  );
}
