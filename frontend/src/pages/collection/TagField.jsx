import { useId, useMemo, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { decodeTags, encodeTags, tagCounts } from '../../lib/tags.js';

// The form's tags: each one a label with a button that takes it off, and a field that adds
// the typed tag on Enter (or when it loses focus), offering the tags the journal already uses,
// the most used first. A comma is part of a tag, not a separator: a tag may hold one.
export function TagField({ value, onChange }) {
  const app = useApp();
  const id = useId();
  const [typed, setTyped] = useState('');
  const tags = decodeTags(value);
  const used = useMemo(() => tagCounts([...(app.books ?? []), ...(app.movies ?? [])]), [app.books, app.movies]);
  const own = new Set(tags.map((tag) => tag.toLocaleLowerCase()));
  const set = (next) => onChange(encodeTags(next));
  const addTyped = () => {
    if (typed.trim() === '') return;
    set([...tags, typed]);
    setTyped('');
  };
  return (
    <div className="form-group">
      <label className="form-label" htmlFor={id}>
        Tags
      </label>
      {tags.length > 0 && (
        <ul className="tag-list tag-field-list" aria-label="Tags">
          {tags.map((tag) => (
            <li key={tag} className="tag">
              {tag}
              <button
                type="button"
                className="tag-remove"
                aria-label={`Remove tag ${tag}`}
                onClick={() => set(tags.filter((other) => other !== tag))}
              >
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
      <input
        id={id}
        className="form-input"
        list={`${id}-used`}
        placeholder="Add a tag and press Enter"
        value={typed}
        onChange={(event) => setTyped(event.target.value)}
        onBlur={addTyped}
        onKeyDown={(event) => {
          if (event.key !== 'Enter') return;
          event.preventDefault();
          addTyped();
        }}
      />
      <datalist id={`${id}-used`}>
        {used
          .filter(({ tag }) => !own.has(tag.toLocaleLowerCase()))
          .map(({ tag }) => (
            <option key={tag} value={tag} />
          ))}
      </datalist>
    </div>
  );
}
