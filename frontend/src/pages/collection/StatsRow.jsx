import { useMemo } from 'react';
import { collectionStats } from './visibleList.js';

function StatCard({ icon, variant, value, label }) {
  return (
    <div className="stat-card">
      <div className={`stat-icon ${variant}`} aria-hidden="true">
        {icon}
      </div>
      <div>
        <div className="stat-value">{value}</div>
        <div className="stat-label">{label}</div>
      </div>
    </div>
  );
}

// Always over the whole collection, whatever the search, the chip or the view.
export function StatsRow({ entries, kind }) {
  const stats = useMemo(() => collectionStats(entries, kind), [entries, kind]);
  return (
    <div className="stats-row">
      <StatCard {...kind.countStat} value={stats.count} />
      <StatCard icon="⭐" variant="rating" value={stats.average} label="Avg rating" />
      <StatCard icon="🏆" variant="top" value={stats.top} label={kind.topStat.label} />
    </div>
  );
}
