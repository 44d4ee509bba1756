import { copyTime } from '../../lib/mergeReport.js';
import { LOG_CHOICES, newerLogChoice } from '../../lib/logMerge.js';
import { RadioGroup } from '../../pages/settings/RadioGroup.jsx';

// One version of a log as stored, in a box the keyboard can scroll.
function LogVersion({ heading, text }) {
  return (
    <div className="merge-version">
      <div className="merge-side-heading">{heading}</div>
      <pre className="merge-log" role="region" aria-label={heading} tabIndex={0}>
        {text ?? 'No log on this computer.'}
      </pre>
    </div>
  );
}

// A log both computers changed: the two versions side by side, and whether to keep this
// computer's, the other's, or both sides' notes; the newer version is chosen until the user
// chooses.
export function LogCopyReview({ copy, choice, onChoose }) {
  const newer = newerLogChoice(copy);
  return (
    <section className="merge-section">
      <h3 className="merge-section-title">
        The log <code>{copy.path}</code>
      </h3>
      <div className="merge-versions">
        <LogVersion heading={`This computer's${newer === 'current' ? ' (newer)' : ''}`} text={copy.current} />
        <LogVersion
          heading={`The other computer's, of ${copyTime(copy.modified)}${newer === 'other' ? ' (newer)' : ''}`}
          text={copy.content}
        />
      </div>
      <RadioGroup
        label={`What to keep of ${copy.path}`}
        options={LOG_CHOICES}
        value={choice ?? newer}
        onChange={onChoose}
      />
    </section>
  );
}
