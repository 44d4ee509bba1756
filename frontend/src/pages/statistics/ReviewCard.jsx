import { useEffect, useRef, useState } from 'react';
import { useAfterFirstPaint } from '../../components/useAfterFirstPaint.js';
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
  // The canvas, a bitmap of over five million pixels, comes after the page's first paint, and
  // so does its drawing (faces loaded, text fitted): the figures above it never wait for them.
  const shown = useAfterFirstPaint();
  const [drawn, setDrawn] = useState(false);

  useEffect(() => {
    if (!shown) return undefined;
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
  }, [shown, review]);

  const save = () => {
    canvas.current.toBlob((blob) => offerBlob(blob, `quillora-${review.year}-in-review.png`), 'image/png');
  };

  const label = reviewCardText(review);
  return (
    <section className="statistics-section review-card" aria-labelledby="review-heading">
      <h2 id="review-heading" className="statistics-heading">
        Your {review.year} in review
      </h2>
      {shown ? (
        <canvas
          ref={canvas}
          className="review-canvas"
          width={CARD_WIDTH}
          height={CARD_HEIGHT}
          role="img"
          aria-label={label}
        />
      ) : (
        <div className="review-canvas review-canvas-waiting" role="img" aria-label={label} />
      )}
      <button type="button" className="btn btn-secondary" onClick={save} disabled={!drawn}>
        Save as PNG
      </button>
    </section>
  );
}
