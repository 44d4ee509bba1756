import { needsReaction } from '../../lib/entryLogs.js';

// Whether the detail dialog offers to write the entry's reaction now: its log holds the
// placeholder stored when the AI could not be asked, or no reaction, or there is no log. Only
// for stored entries, whose log path is under logs/ or still to be given: never for a sample,
// which is never stored (and whose log key is neither).
export function offersReaction(entry, log) {
  const path = entry.summary_path;
  const storable = !entry.sample && (!path || String(path).startsWith('logs/'));
  return storable && needsReaction(log);
}

// The "Write reaction" button of the detail dialog and, after a failed try, why it failed and
// where the AI is set up.
export function ReactionLater({ work, onWrite }) {
  return (
    <div className="reaction-later">
      <button className="btn btn-secondary" onClick={onWrite} disabled={work.busy}>
        {work.busy ? 'Writing...' : 'Write reaction'}
      </button>
      {work.error && (
        <p className="error-note" role="alert">
          {work.error}
        </p>
      )}
    </div>
  );
}
