import { ENTRY_KINDS } from '../../lib/entryKinds.js';

function bestText(best) {
  if (!best) return 'None rated yet';
  return `${best.title} (${best.rating}/${ENTRY_KINDS[best.type].scale})`;
}

// Who recommended at least two finished entries, best loved first (from recommenders).
export function RecommendersSection({ people }) {
  return (
    <section className="statistics-section" aria-labelledby="recommenders-heading">
      <h2 id="recommenders-heading" className="statistics-heading">
        Whose recommendations you loved
      </h2>
      {people.length === 0 ? (
        <p className="statistics-none">No one has recommended two finished entries yet.</p>
      ) : (
        <table className="recommenders-table">
          <thead>
            <tr>
              <th scope="col">Recommended by</th>
              <th scope="col">Entries</th>
              <th scope="col">Average</th>
              <th scope="col">Best</th>
            </tr>
          </thead>
          <tbody>
            {people.map((person) => (
              <tr key={person.name}>
                <th scope="row">{person.name}</th>
                <td>{person.count}</td>
                <td>{person.averageText}</td>
                <td>{bestText(person.best)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
