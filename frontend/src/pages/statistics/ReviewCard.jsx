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

  // The card is drawn after the page's first paint: its faces and text fitting cost tens of
  // milliseconds that the figures above it should not wait for.
  useEffect(() => {
    let current = true;
    let timer;
    setDrawn(false);
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(async () => {
        await loadCardFaces();
        if (!current) return;
        drawReviewCard(canvas.current.getContext('2d'), review, designColours());
        setDrawn(true);
      });
    });
    return () => {
      current = false;
      cancelAnimationFrame(frame);
      clearTimeout(timer);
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
