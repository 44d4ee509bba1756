import { useEffect, useRef } from 'react';

export const TOAST_LIFETIME_MS = 4000;

// A notice that closes itself once, TOAST_LIFETIME_MS after it appears.
export function Toast({ message, type, onClose }) {
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  useEffect(() => {
    const timer = setTimeout(() => onCloseRef.current(), TOAST_LIFETIME_MS);
    return () => clearTimeout(timer);
  }, []);

  return (
    <div className={`toast ${type}`}>
      <span className="toast-icon">{type === 'success' ? '✓' : '✗'}</span>
      <span className="toast-message">{message}</span>
    </div>
  );
}
