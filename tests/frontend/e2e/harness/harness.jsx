// The shared components on one page, with controls for the tests to drive them.
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { useToasts } from '../../../../frontend/src/app/useToasts.js';
import { Checkbox } from '../../../../frontend/src/components/Checkbox.jsx';
import { ConfirmDialog } from '../../../../frontend/src/components/ConfirmDialog.jsx';
import { Modal } from '../../../../frontend/src/components/Modal.jsx';
import { Rating } from '../../../../frontend/src/components/Rating.jsx';
import { Toast } from '../../../../frontend/src/components/Toast.jsx';
import { useConfirm } from '../../../../frontend/src/components/useConfirm.js';

function Toasts() {
  const { toasts, addToast, removeToast } = useToasts();
  const [loneShown, setLoneShown] = useState(false);
  const [loneCloses, setLoneCloses] = useState(0);
  return (
    <section>
      <button id="add-success" onClick={() => addToast('Book added')}>success</button>
      <button id="add-error" onClick={() => addToast('Import failed: not a review file', 'error')}>error</button>
      <button id="lone-toggle" onClick={() => setLoneShown((shown) => !shown)}>lone</button>
      <output id="lone-closes">{loneCloses}</output>
      <div id="lone">
        {loneShown && <Toast message="Lone" type="success" onClose={() => setLoneCloses((count) => count + 1)} />}
      </div>
      <div className="toast-container">
        {toasts.map((toast) => (
          <Toast key={toast.id} message={toast.message} type={toast.type} onClose={() => removeToast(toast.id)} />
        ))}
      </div>
    </section>
  );
}

function Dialogs() {
  const [open, setOpen] = useState(null);
  const close = () => setOpen(null);
  return (
    <section>
      <button id="open-footer" onClick={() => setOpen('footer')}>dialog with footer</button>
      <button id="open-large" onClick={() => setOpen('large')}>large dialog</button>
      <Modal
        isOpen={open === 'footer'}
        onClose={close}
        title="Add a Book"
        footer={<button className="btn btn-primary">Save</button>}
      >
        <p>Inside the dialog</p>
      </Modal>
      <Modal isOpen={open === 'large'} onClose={close} title="Details" large>
        <p>No footer here</p>
      </Modal>
    </section>
  );
}

// Each answer a question resolved to, in order.
function Confirmations() {
  const { confirm, dialog } = useConfirm();
  const [answers, setAnswers] = useState([]);
  const ask = async (destructive) => {
    const question = { title: 'Delete this book?', message: 'Its log goes too.', confirmLabel: 'Delete', destructive };
    const confirmed = await confirm(question);
    setAnswers((earlier) => [...earlier, confirmed]);
  };
  return (
    <section>
      <button id="ask" onClick={() => ask(false)}>ask</button>
      <button id="ask-destructive" onClick={() => ask(true)}>ask destructive</button>
      <output id="answers">{answers.join(' ')}</output>
      <ConfirmDialog {...dialog} />
    </section>
  );
}

function Inputs() {
  const [rating, setRating] = useState(2);
  const [checked, setChecked] = useState(false);
  return (
    <section>
      <div id="rating-half">
        <Rating value={3.5} />
      </div>
      <div id="rating-none">
        <Rating value={null} />
      </div>
      <div id="rating-ten">
        <Rating value={7} max={10} />
      </div>
      <div id="rating-input">
        <Rating value={rating} onChange={setRating} />
      </div>
      <output id="rating-value">{rating}</output>
      <div id="checkbox">
        <Checkbox checked={checked} onChange={setChecked} label="Skip duplicates" />
      </div>
    </section>
  );
}

createRoot(document.getElementById('root')).render(
  <>
    <Toasts />
    <Dialogs />
    <Confirmations />
    <Inputs />
  </>,
);
