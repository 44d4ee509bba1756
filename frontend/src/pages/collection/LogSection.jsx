import { useState } from 'react';
import { MarkdownText } from '../../components/MarkdownText.jsx';

const VIEWS = [
  { id: 'rendered', label: 'Rendered' },
  { id: 'plain', label: 'Plain text' },
];

// The detail dialog's "Your Log": the log's markdown drawn, or the text exactly as stored.
export function LogSection({ log }) {
  const [view, setView] = useState('rendered');
  return (
    <div className="detail-section">
      <div className="detail-section-header">
        <h4 className="detail-section-title">Your Log</h4>
        <div className="view-toggle log-view-toggle" role="group" aria-label="How the log is shown">
          {VIEWS.map(({ id, label }) => (
            <button
              key={id}
              type="button"
              className={view === id ? 'active' : ''}
              aria-pressed={view === id}
              onClick={() => setView(id)}
            >
              {label}
            </button>
          ))}
        </div>
      </div>
      {view === 'rendered' ? (
        <MarkdownText className="markdown-content log-rendered" text={log} />
      ) : (
        <div className="markdown-content log-plain">{log}</div>
      )}
    </div>
  );
}
