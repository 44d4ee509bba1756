import { useEffect, useId, useState } from 'react';
import { hasConflicts } from '../../lib/conflictCopies.js';
import { waitingText } from '../../lib/mergeReport.js';
import { useApp } from '../AppContext.js';
import { MergeDialog } from './MergeDialog.jsx';

// Above every page while conflict copies wait: how many, and "Review and merge", which opens
// the merge. Once none waits (merged here or on another computer), the dialog goes too.
export function MergeBanner() {
  const { conflicts } = useApp();
  const [reviewing, setReviewing] = useState(false);
  const titleId = useId();
  const waiting = hasConflicts(conflicts);
  useEffect(() => {
    if (!waiting) setReviewing(false);
  }, [waiting]);
  if (!waiting) return null;
  return (
    <section className="merge-banner" aria-labelledby={titleId}>
      <div className="merge-banner-text">
        <strong id={titleId} className="merge-banner-title">
          A merge is waiting
        </strong>
        <span>{waitingText(conflicts)}</span>
      </div>
      <button className="btn btn-primary" onClick={() => setReviewing(true)}>
        Review and merge
      </button>
      {reviewing && <MergeDialog onClose={() => setReviewing(false)} />}
    </section>
  );
}
