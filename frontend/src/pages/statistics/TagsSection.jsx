// The most used tags of the chosen year's finished entries, each with its average rating (from
// tagFigures).
export function TagsSection({ tags }) {
  return (
    <section className="statistics-section" aria-labelledby="tags-heading">
      <h2 id="tags-heading" className="statistics-heading">
        Your most used tags
      </h2>
      {tags.length === 0 ? (
        <p className="statistics-none">No finished entry has a tag yet.</p>
      ) : (
        <table className="recommenders-table">
          <thead>
            <tr>
              <th scope="col">Tag</th>
              <th scope="col">Entries</th>
              <th scope="col">Average rating</th>
            </tr>
          </thead>
          <tbody>
            {tags.map((tag) => (
              <tr key={tag.name}>
                <th scope="row">{tag.name}</th>
                <td>{tag.count}</td>
                <td>{tag.averageText}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
