import { Modal } from '../components/Modal.jsx';
import { NAV_ITEMS } from './navigation.js';
import { ADD_KEY, HELP_KEY, pageKey, SEARCH_KEY, shownKey } from './shortcutKeys.js';

const SHORTCUTS = [
  [SEARCH_KEY, 'Search the current page'],
  [ADD_KEY, 'Add a book or movie (Books, Movies)'],
  ...NAV_ITEMS.map((item, index) => [pageKey(index + 1), `Go to ${item.label}`]),
  [HELP_KEY, 'Show these shortcuts'],
  ['Enter', 'Send your message in the conversation'],
  ['Shift+Enter', 'Start a new line in the conversation'],
  ['Escape', 'Close a dialog'],
  ['Tab', 'Move to the next control; an open dialog keeps it inside'],
  ['Shift+Tab', 'Move to the previous control'],
];

function Keys({ keys }) {
  const parts = shownKey(keys).split(/\+(?=.)/);
  return parts.map((part, index) => (
    <span key={part}>
      {index > 0 && '+'}
      <kbd>{part}</kbd>
    </span>
  ));
}

// The "Keyboard shortcuts" panel: every key the page answers and what it does.
export function ShortcutsPanel({ isOpen, onClose }) {
  return (
    <Modal isOpen={isOpen} onClose={onClose} title="Keyboard shortcuts" textBody>
      <p className="shortcuts-note">The page's shortcuts wait while you type in a field or a dialog is open.</p>
      <dl className="shortcut-list">
        {SHORTCUTS.map(([keys, action]) => (
          <div className="shortcut-row" key={keys}>
            <dt>
              <Keys keys={keys} />
            </dt>
            <dd>{action}</dd>
          </div>
        ))}
      </dl>
    </Modal>
  );
}
