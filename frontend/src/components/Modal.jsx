import { useId, useRef } from 'react';
import { useFocusTrap } from './useFocusTrap.js';

function OpenModal({ onClose, title, children, footer, large, describedBy, textBody, view }) {
  const titleId = useId();
  const dialog = useRef(null);
  useFocusTrap(dialog, onClose, view);
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={describedBy}
        className={large ? 'modal modal-large' : 'modal'}
        onClick={(event) => event.stopPropagation()}
      >
        <div className="modal-header">
          <h2 className="modal-title" id={titleId}>
            {title}
          </h2>
          <button className="modal-close" aria-label="Close" title="Close" onClick={onClose}>
            ×
          </button>
        </div>
        <div className="modal-body" {...(textBody && { role: 'region', 'aria-labelledby': titleId, tabIndex: 0 })}>
          {children}
        </div>
        {footer && <div className="modal-footer">{footer}</div>}
      </div>
    </div>
  );
}

// A dialog over a dimmed overlay that holds the keyboard while open (see useFocusTrap). Escape,
// the overlay and "×" call `onClose`, which may ask before it closes; clicks inside do nothing.
// `describedBy` names the element whose text explains the dialog; a `textBody` holds text alone
// and takes the focus itself, so that the keyboard can scroll it; a change of `view` puts the
// cursor in the first field again.
export function Modal({ isOpen, ...dialog }) {
  return isOpen ? <OpenModal {...dialog} /> : null;
}
