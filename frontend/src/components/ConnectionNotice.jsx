export const CONNECTION_LOST_TEXT = 'The connection to the data server was lost. Reconnecting…';
export const CONNECTION_BACK_TEXT = 'The connection to the data server is back.';

// A banner at the top of the window while the data server can't be reached, and briefly once it
// is back. The live region stays in the page so that screen readers announce each change.
export function ConnectionNotice({ connection }) {
  const text = connection === 'lost' ? CONNECTION_LOST_TEXT : connection === 'back' ? CONNECTION_BACK_TEXT : '';
  return (
    <div className="connection-notice-region" role="status" aria-live="polite">
      {text && <p className={`connection-notice ${connection}`}>{text}</p>}
    </div>
  );
}
