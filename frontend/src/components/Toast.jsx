import { useEffect, useRef } from 'react';
import { shortenedText } from '../lib/shortText.js';

export const TOAST_LIFETIME_MS = 4000;
// Longer messages are shortened on screen; the whole text is the message's title.
export const TOAST_TEXT_LIMIT = 160;

// A toast with an action (an Undo) stays long enough to reach for it.
export const ACTION_TOAST_LIFETIME_MS = 8000;

// A notice that closes itself once, TOAST_LIFETIME_MS after it appears (with an action,
// ACTION_TOAST_LIFETIME_MS). `action`: { label, onClick }, a button that does its work and
// closes the toast.
export function Toast({ message, type, action, onClose }) {
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  useEffect(() => {
    const timer = setTimeout(() => onCloseRef.current(), action ? ACTION_TOAST_LIFETIME_MS : TOAST_LIFETIME_MS);
    return () => clearTimeout(timer);
  }, [action]);

  const shown = shortenedText(message, TOAST_TEXT_LIMIT);
  return (
    <div className={`toast ${type}`}>
      <span className="toast-icon" aria-hidden="true">
        {type === 'success' ? '✓' : '✗'}
      </span>
      <span className="toast-message" title={shown === message ? undefined : message}>
        {shown}
      </span>
      {action && (
        <button
          className="toast-action"
          onClick={() => {
            onClose();
            action.onClick();
          }}
        >
          {action.label}
        </button>
      )}
    </div>
  );
}

// The toasts in the window's corner, as two live regions that are there before the first toast
// so screen readers announce each one as it comes: errors at once, the rest at the next pause.
// Each new toast is read alone, not with those still shown.
export function ToastColumn({ toasts, onClose }) {
  const region = (urgent) =>
    toasts
      .filter((toast) => (toast.type === 'error') === urgent)
      .map((toast) => (
        <Toast
          key={toast.id}
          message={toast.message}
          type={toast.type}
          action={toast.action}
          onClose={() => onClose(toast.id)}
        />
      ));
  return (
    <div className="toast-container">
      <div className="toast-region" role="status" aria-live="polite" aria-atomic="false">
        {region(false)}
      </div>
      <div className="toast-region" role="alert" aria-live="assertive" aria-atomic="false">
        {region(true)}
      </div>
    </div>
  );
}
