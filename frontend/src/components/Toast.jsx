import { useEffect, useRef, useState } from 'react';
import { shortenedText } from '../lib/shortText.js';
import { useAfterFirstPaint } from './useAfterFirstPaint.js';

export const TOAST_LIFETIME_MS = 4000;
// Longer messages are shortened on screen; the whole text is the message's title.
export const TOAST_TEXT_LIMIT = 160;

// A toast with an action (an Undo) stays long enough to reach for it.
export const ACTION_TOAST_LIFETIME_MS = 8000;

// Once a dialog that was closed has left the keyboard nowhere (the entry it showed is gone),
// an action such as Undo takes the focus, so the keyboard can reach it before it fades. The
// dialog's own focus return runs first: the check waits for the toast's first paint.
function useFocusWhenNothingHasIt(button, wanted) {
  const painted = useAfterFirstPaint();
  useEffect(() => {
    if (!painted || !wanted) return;
    const focused = document.activeElement;
    if (!focused || focused === document.body) button.current?.focus();
  }, [button, painted, wanted]);
}

// A notice that closes itself TOAST_LIFETIME_MS after it appears (with an action,
// ACTION_TOAST_LIFETIME_MS). One with an action waits while the pointer is over it or the focus
// is in it, and its time starts again once they leave; one without never waits, so that it never
// stays over the control beneath it. `action`: { label, onClick }, a button that does its work
// and closes the toast.
export function Toast({ message, type, action, onClose }) {
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  const actionButton = useRef(null);
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const held = Boolean(action) && (hovered || focused);
  useFocusWhenNothingHasIt(actionButton, Boolean(action));

  useEffect(() => {
    if (held) return undefined;
    const timer = setTimeout(() => onCloseRef.current(), action ? ACTION_TOAST_LIFETIME_MS : TOAST_LIFETIME_MS);
    return () => clearTimeout(timer);
  }, [action, held]);

  const shown = shortenedText(message, TOAST_TEXT_LIMIT);
  return (
    <div
      className={`toast ${type}`}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={() => setFocused(false)}
    >
      <span className="toast-icon" aria-hidden="true">
        {type === 'success' ? '✓' : '✗'}
      </span>
      <span className="toast-message" title={shown === message ? undefined : message}>
        {shown}
      </span>
      {action && (
        <button
          ref={actionButton}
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
