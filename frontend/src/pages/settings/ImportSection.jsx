import { useState } from 'react';
import { Checkbox } from '../../components/Checkbox.jsx';
import { ConfirmDialog } from '../../components/ConfirmDialog.jsx';
import { FileDropBox } from './FileDropBox.jsx';
import { RadioGroup } from './RadioGroup.jsx';
import { SettingsSection } from './SettingsSection.jsx';
import { useGoodreadsImport } from './useGoodreadsImport.js';

const MODES = [
  { value: 'append', label: 'Append' },
  { value: 'replace', label: 'Replace' },
];

// Upload box, options and progress of the Goodreads import.
export function ImportSection() {
  const [fillMeta, setFillMeta] = useState(false);
  const [removeDups, setRemoveDups] = useState(true);
  const [mode, setMode] = useState('append');
  const { importing, progress, confirmDialog, handleFile } = useGoodreadsImport({ fillMeta, removeDups, mode });

  return (
    <SettingsSection
      title="📥 Import Goodreads"
      desc="Upload a Goodreads review.json export to import your reading history."
    >
      <FileDropBox accept=".json" text="Click to upload review.json" onFile={handleFile} />
      <div className="import-options">
        <Checkbox checked={fillMeta} onChange={setFillMeta} label="Fill metadata & covers from Open Library" />
        <Checkbox checked={removeDups} onChange={setRemoveDups} label="Remove duplicates by title" />
      </div>
      <div className="import-mode">
        <div className="form-label">Import Mode</div>
        <RadioGroup label="Import mode" options={MODES} value={mode} onChange={setMode} />
      </div>
      {importing && (
        <div className="loading import-progress">
          <span className="spinner" />
          {progress ? `Importing ${progress}...` : 'Importing...'}
        </div>
      )}
      <ConfirmDialog {...confirmDialog} />
    </SettingsSection>
  );
}
