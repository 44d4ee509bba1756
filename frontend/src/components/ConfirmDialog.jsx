import { useId } from 'react';
import { Modal } from './Modal.jsx';

// A yes/no question over the page, as useConfirm asks it; nothing while `question` is null.
// Cancel, Escape, "×" and the overlay answer no. A destructive question gets a danger confirm
// button.
export function ConfirmDialog({ question, onAnswer }) {
  const messageId = useId();
  if (!question) return null;
  const { title, message, confirmLabel = 'Confirm', cancelLabel = 'Cancel', destructive = false } = question;
  return (
    <Modal
      isOpen
      onClose={() => onAnswer(false)}
      title={title}
      describedBy={messageId}
      footer={
        <>
          <button className="btn btn-secondary" onClick={() => onAnswer(false)}>
            {cancelLabel}
          </button>
          <button className={destructive ? 'btn btn-danger' : 'btn btn-primary'} onClick={() => onAnswer(true)}>
            {confirmLabel}
          </button>
        </>
      }
    >
      <p className="confirm-message" id={messageId}>
        {message}
      </p>
    </Modal>
  );
}
