import { MONTH_LABELS } from '../../lib/calendar.js';
import { countText } from '../../lib/countText.js';
import { formatDate } from '../../lib/dates.js';
import { ChartFigure } from './ChartFigure.jsx';
import { chartSummary, periodRows, ratingRows } from './chartRows.js';
import { KIND_TEXTS } from './kindTexts.js';

function Figure({ label, value }) {
  return (
    <div className="glance-figure">
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function busiestText(busiest) {
  if (!busiest) return '—';
  return `${MONTH_LABELS[busiest.month - 1]} ${busiest.year} (${busiest.count})`;
}

function gapText(gap) {
  if (!gap) return '—';
  return `${countText(gap.days, 'day')}, ${formatDate(gap.from)} – ${formatDate(gap.to)}`;
}

// One kind's figures for the chosen period (`year`, or null for all time), from kindFigures.
export function KindGlance({ type, figures, year }) {
  const texts = KIND_TEXTS[type];
  const period = year === null ? 'per year' : `per month in ${year}`;
  const periodTitle = `${texts.heading} ${period}`;
  const periodData = periodRows(figures.perMonth, year);
  const ratingTitle = `${texts.heading} by rating`;
  const ratings = ratingRows(figures.ratings);
  return (
    <section className={`glance glance-${type}`} aria-label={texts.heading}>
      <h2 className="statistics-heading">{texts.heading}</h2>
      <dl className="glance-figures">
        <Figure label={texts.countLabel} value={figures.count} />
        <Figure label="Average rating" value={figures.averageText} />
        <Figure label="Busiest month" value={busiestText(figures.busiestMonth)} />
        <Figure label="Longest gap" value={gapText(figures.longestGap)} />
      </dl>
      <ChartFigure
        title={periodTitle}
        rows={periodData}
        colour={texts.colour}
        summary={chartSummary(periodTitle, periodData)}
        labelHeading={year === null ? 'Year' : 'Month'}
        valueHeading={texts.heading}
      />
      <ChartFigure
        title={ratingTitle}
        rows={ratings}
        colour={texts.colour}
        summary={`${chartSummary(ratingTitle, ratings)}; not rated ${figures.notRated}`}
        labelHeading="Rating"
        valueHeading={texts.heading}
      >
        <p className="glance-not-rated">Not rated: {figures.notRated}</p>
      </ChartFigure>
      <h3 className="glance-subheading">{texts.creatorsHeading}</h3>
      {figures.topCreators.length > 0 ? (
        <ol className="glance-creators">
          {figures.topCreators.map(({ name, count }) => (
            <li key={name}>
              <span>{name}</span> <span className="glance-creator-count">{countText(count, texts.noun)}</span>
            </li>
          ))}
        </ol>
      ) : (
        <p className="statistics-none">None yet</p>
      )}
    </section>
  );
}
