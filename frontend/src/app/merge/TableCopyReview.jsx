import { copySummary, copyTime } from '../../lib/mergeReport.js';
import { RadioGroup } from '../../pages/settings/RadioGroup.jsx';

const TABLE_TEXTS = { books: { heading: 'Books', noun: 'book' }, movies: { heading: 'Movies', noun: 'movie' } };

// The fields either side fills, but the id both share: "date_finished" read "date finished".
function shownFields(choice) {
  const names = [...new Set([...Object.keys(choice.stored), ...Object.keys(choice.copy)])];
  return names.filter((name) => name !== 'id' && (`${choice.stored[name] ?? ''}` || `${choice.copy[name] ?? ''}`));
}

// One side of an entry changed on both: its fields, those that differ from the other side
// marked.
function SideFields({ heading, row, fields, differing }) {
  return (
    <span className="merge-side">
      <span className="merge-side-heading">{heading}</span>
      {fields.map((name) => {
        const differs = differing.includes(name);
        return (
          <span key={name} className={differs ? 'merge-field merge-field-differs' : 'merge-field'}>
            <span className="merge-field-name">{name.replaceAll('_', ' ')}</span>{' '}
            {differs ? <mark>{`${row[name] ?? ''}`}</mark> : `${row[name] ?? ''}`}
            {differs && <span className="visually-hidden"> (differs)</span>}
          </span>
        );
      })}
    </span>
  );
}

// An entry changed on both sides: the two versions side by side as the two choices, the newer
// one chosen until the user chooses.
function RowChoice({ choice, picked, onPick }) {
  const fields = shownFields(choice);
  const title = choice.stored.title || choice.copy.title || `id ${choice.id}`;
  const side = (value, label) => ({
    value,
    label: (
      <SideFields
        heading={choice.newest === value ? `${label} (newer)` : label}
        row={choice[value]}
        fields={fields}
        differing={choice.fields}
      />
    ),
  });
  return (
    <div className="merge-choice">
      <h4 className="merge-choice-title">{title}</h4>
      <RadioGroup
        label={`Which version of "${title}" to keep`}
        className="merge-sides"
        options={[side('stored', "This computer's"), side('copy', "The other computer's")]}
        value={picked}
        onChange={onPick}
      />
    </div>
  );
}

// One conflict copy of a table: what merging it adds, and each entry changed on both sides.
export function TableCopyReview({ part, copy, plan, picks, onPick }) {
  const { heading, noun } = TABLE_TEXTS[part];
  return (
    <section className="merge-section">
      <h3 className="merge-section-title">
        {heading}: the other computer's copy of {copyTime(copy.modified)}
      </h3>
      <p className="merge-note">{copySummary(plan, noun)}</p>
      {plan
        .filter((item) => item.choice)
        .map(({ choice }) => (
          <RowChoice
            key={choice.id}
            choice={choice}
            picked={picks[choice.id] ?? choice.newest}
            onPick={(side) => onPick(choice.id, side)}
          />
        ))}
    </section>
  );
}
