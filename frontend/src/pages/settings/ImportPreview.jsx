import { useEffect, useId, useRef } from 'react';
import { RatingBadge } from '../../components/RatingBadge.jsx';
import { formatDate } from '../../lib/dates.js';
import { ENTRY_KINDS } from '../../lib/entryKinds.js';
import { previewCounts } from '../../lib/importReport.js';
import { shelfOf } from '../../lib/shelves.js';

// Skipped rows and their reasons beyond these are only counted.
const REASONS_SHOWN = 3;
const SAMPLE_COLUMNS = ['Title', 'By', 'Year', 'Rating', 'Date', 'Shelf'];

function SampleRow({ kind, entry }) {
  const { creatorField, dateField, scale } = ENTRY_KINDS[kind];
  return (
    <tr>
      <td className="table-title">{entry.title}</td>
      <td>{entry[creatorField]}</td>
      <td>{entry.year}</td>
      <td>
        <RatingBadge value={entry.my_rating} scale={scale} className="table-rating" />
      </td>
      <td>{formatDate(entry[dateField])}</td>
      <td>{shelfOf(entry, kind).label}</td>
    </tr>
  );
}

function SampleTable({ sample }) {
  return (
    <div className="table-scroll">
      <table className="media-table import-sample">
        <caption className="import-preview-caption">The first entries as they will be stored</caption>
        <thead>
          <tr>
            {SAMPLE_COLUMNS.map((column) => (
              <th key={column} scope="col">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {sample.map(({ kind, entry }, index) => (
            <SampleRow key={index} kind={kind} entry={entry} />
          ))}
        </tbody>
      </table>
    </div>
  );
}

// What an import will do, before anything is stored: the service the file came from, what is
// added and skipped and why, the notices, and the first entries as they will look. Its heading
// takes the focus as it appears, so a screen reader reads it next.
export function ImportPreview({ preview }) {
  const { fileName, parsed, plan } = preview;
  const heading = useRef(null);
  const headingId = useId();
  useEffect(() => heading.current?.focus(), [preview]);
  const counts = previewCounts(plan, parsed.kinds);
  const reasons = plan.skipped.slice(0, REASONS_SHOWN);
  return (
    <section className="import-preview" aria-labelledby={headingId}>
      <h3 className="import-preview-title" id={headingId} ref={heading} tabIndex={-1}>
        {parsed.label}: {fileName}
      </h3>
      <ul className="import-preview-counts">
        <li>{counts.added}</li>
        {counts.alreadyStored && <li>{counts.alreadyStored}</li>}
        {counts.skipped && (
          <li>
            {counts.skipped}
            <ul className="import-preview-reasons">
              {reasons.map(({ row, reason }, index) => (
                <li key={index}>
                  Row {row}: {reason}
                </li>
              ))}
              {plan.skipped.length > reasons.length && <li>and {plan.skipped.length - reasons.length} more</li>}
            </ul>
          </li>
        )}
      </ul>
      {plan.notices.length > 0 && (
        <ul className="import-preview-notices" aria-label="Notices">
          {plan.notices.map((notice) => (
            <li key={notice}>{notice}</li>
          ))}
        </ul>
      )}
      {plan.sample.length > 0 && <SampleTable sample={plan.sample} />}
    </section>
  );
}
