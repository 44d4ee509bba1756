import { useEffect, useRef } from 'react';
import { shortenedText } from '../lib/shortText.js';

export const TOAST_LIFETIME_MS = 4000;
// Longer messages are shortened on screen; the whole text is the message's title.
export const TOAST_TEXT_LIMIT = 160;

// A notice that closes itself once, TOAST_LIFETIME_MS after it appears.
export function Toast({ message, type, onClose }) {
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  useEffect(() => {
    const timer = setTimeout(() => onCloseRef.current(), TOAST_LIFETIME_MS);
    return () => clearTimeout(timer);
  }, []);

  const shown = shortenedText(message, TOAST_TEXT_LIMIT);
  return (
    <div className={`toast ${type}`}>
      <span className="toast-icon">{type === 'success' ? '✓' : '✗'}</span>
      <span className="toast-message" title={shown === message ? undefined : message}>
        {shown}
      </span>
    </div>
  );
}
