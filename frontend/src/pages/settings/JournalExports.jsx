import { useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { Checkbox } from '../../components/Checkbox.jsx';
import { exportJournal, refusalText } from '../../lib/api.js';
import { offerBlob } from '../../lib/download.js';
import { goodreadsCsv } from '../../lib/exports/goodreadsCsv.js';
import { letterboxdCsv } from '../../lib/exports/letterboxdCsv.js';
import { halfStarNote } from './halfStarNote.js';

const JOURNAL_ZIP = 'quillora-journal.zip';

// Each service's CSV, made here from the stored list it names and the logs' notes.
const CSV_EXPORTS = [
  {
    list: 'books',
    makeCsv: goodreadsCsv,
    fileName: 'quillora-goodreads.csv',
    label: 'Export books for Goodreads',
    done: 'Books exported for Goodreads',
    note: halfStarNote,
  },
  {
    list: 'movies',
    makeCsv: letterboxdCsv,
    fileName: 'quillora-letterboxd.csv',
    label: 'Export movies for Letterboxd',
    done: 'Movies exported for Letterboxd',
  },
];

// The two services' CSV files, and the whole data folder as a zip made by the data server (the
// settings file only when asked for: it holds the API keys).
export function JournalExports() {
  const app = useApp();
  const [includeSettings, setIncludeSettings] = useState(false);
  const [zipping, setZipping] = useState(false);

  const offerCsv = ({ list, makeCsv, fileName, done }) => {
    const entries = app[list];
    if (entries.length === 0) {
      app.addToast(`Your journal holds no ${list} to export`, 'error');
      return;
    }
    offerBlob(new Blob([makeCsv(entries, app.logs)], { type: 'text/csv;charset=utf-8' }), fileName);
    app.addToast(done, 'success');
  };

  const exportZip = async () => {
    setZipping(true);
    try {
      const answer = await exportJournal(includeSettings);
      if (!answer.ok) throw new Error(await refusalText(answer));
      offerBlob(await answer.blob(), JOURNAL_ZIP);
      app.addToast('Journal exported', 'success');
    } catch (error) {
      app.addToast(`Export failed: ${error.message}`, 'error');
    } finally {
      setZipping(false);
    }
  };

  return (
    <div className="export-options">
      <div className="export-actions">
        {CSV_EXPORTS.map((csv) => (
          <button key={csv.list} className="btn btn-secondary" onClick={() => offerCsv(csv)}>
            {csv.label}
          </button>
        ))}
      </div>
      {CSV_EXPORTS.map(({ list, note }) => {
        const text = note?.(app[list]);
        return text ? (
          <p key={list} className="export-note">
            {text}
          </p>
        ) : null;
      })}
      <div className="export-zip">
        <Checkbox checked={includeSettings} onChange={setIncludeSettings} label="Include settings (holds your API keys)" />
        <button className="btn btn-secondary" disabled={zipping} onClick={exportZip}>
          {zipping ? 'Exporting...' : 'Export whole journal (.zip)'}
        </button>
      </div>
    </div>
  );
}
