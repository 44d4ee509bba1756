import { useImportReactions } from './useImportReactions.js';

// "Write reactions for N imported entries", its progress and Stop, and why it stopped when it
// failed. Nothing while the last import left no entry without a reaction.
export function ImportReactions({ ids }) {
  const { pending, progress, error, start, stop } = useImportReactions(ids);
  if (pending === 0 && !progress && !error) return null;
  return (
    <div className="import-reactions">
      {progress ? (
        <>
          <div className="loading" role="status">
            <span className="spinner" aria-hidden="true" />
            {progress.stopping
              ? `Stopping after reaction ${progress.at} of ${progress.total}...`
              : `Writing reaction ${progress.at} of ${progress.total}...`}
          </div>
          <button className="btn btn-secondary" onClick={stop} disabled={progress.stopping}>
            Stop
          </button>
        </>
      ) : (
        pending > 0 && (
          <button className="btn btn-secondary" onClick={start}>
            Write reactions for {pending === 1 ? '1 imported entry' : `${pending} imported entries`}
          </button>
        )
      )}
      {error && (
        <p className="error-note" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
