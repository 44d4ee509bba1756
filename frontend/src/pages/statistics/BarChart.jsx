// Vertical bars drawn as SVG, one per row ({ label, value }), scaled to the largest value. The
// drawing is one image for screen readers, described by `summary`; it stretches to its box.
const WIDTH = 600;
const HEIGHT = 180;
const LABEL_SPACE = 22;
const VALUE_SPACE = 18;

export function BarChart({ rows, colour, summary }) {
  const largest = Math.max(1, ...rows.map((row) => row.value));
  const slot = WIDTH / Math.max(rows.length, 1);
  const barWidth = Math.min(slot * 0.64, 48);
  const drawable = HEIGHT - LABEL_SPACE - VALUE_SPACE;
  return (
    <svg className="bar-chart" viewBox={`0 0 ${WIDTH} ${HEIGHT}`} role="img" aria-label={summary}>
      <line className="bar-chart-axis" x1={0} x2={WIDTH} y1={HEIGHT - LABEL_SPACE} y2={HEIGHT - LABEL_SPACE} />
      {rows.map((row, index) => {
        const height = (row.value / largest) * drawable;
        const centre = slot * index + slot / 2;
        const top = HEIGHT - LABEL_SPACE - height;
        return (
          <g key={row.label}>
            <rect x={centre - barWidth / 2} y={top} width={barWidth} height={height} rx={4} fill={colour} />
            {row.value > 0 && (
              <text className="bar-chart-value" x={centre} y={top - 5} textAnchor="middle">
                {row.value}
              </text>
            )}
            <text className="bar-chart-label" x={centre} y={HEIGHT - 6} textAnchor="middle">
              {row.label}
            </text>
          </g>
        );
      })}
    </svg>
  );
}
