import { useId, useState } from 'react';
import { BarChart } from './BarChart.jsx';

// A chart with its title, and "Show as table" to read the same rows as a table instead.
export function ChartFigure({ title, rows, colour, summary, labelHeading, valueHeading, children }) {
  const [asTable, setAsTable] = useState(false);
  const titleId = useId();
  return (
    <figure className="chart-figure" aria-labelledby={titleId}>
      <div className="chart-figure-head">
        <figcaption id={titleId} className="chart-figure-title">
          {title}
        </figcaption>
        <button type="button" className="chart-toggle" aria-pressed={asTable} onClick={() => setAsTable(!asTable)}>
          Show as table
        </button>
      </div>
      {asTable ? (
        <table className="chart-table">
          <thead>
            <tr>
              <th scope="col">{labelHeading}</th>
              <th scope="col">{valueHeading}</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.label}>
                <th scope="row">{row.label}</th>
                <td>{row.value}</td>
              </tr>
            ))}
          </tbody>
        </table>
      ) : (
        <BarChart rows={rows} colour={colour} summary={summary} />
      )}
      {children}
    </figure>
  );
}
