import { EmptyState } from '../components/EmptyState.jsx';
import { PageSkeleton } from '../components/PageSkeleton.jsx';

// A collection page in its first form: the page header and a plain list of the entries'
// titles, or the empty state.
export function CollectionPreview({ entries, texts }) {
  const { header, empty, noun, creatorField } = texts;
  return (
    <PageSkeleton {...header}>
      {entries.length === 0 ? (
        <EmptyState icon={empty.icon} title={empty.title} desc={empty.desc} />
      ) : (
        <section className="collection-preview">
          <p className="collection-count">
            {entries.length} {entries.length === 1 ? noun : `${noun}s`}
          </p>
          <ul className="collection-list">
            {entries.map((entry) => (
              <li key={entry.id} className="collection-item">
                <span className="collection-title">{entry.title}</span>
                {entry[creatorField] && <span className="collection-creator"> · {entry[creatorField]}</span>}
              </li>
            ))}
          </ul>
        </section>
      )}
    </PageSkeleton>
  );
}
