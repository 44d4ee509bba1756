import { useApp } from '../../app/AppContext.js';
import { BACKUP_FILE, backupText, offerDownload } from '../../lib/backup.js';
import { JournalExports } from './JournalExports.jsx';
import { SettingsSection } from './SettingsSection.jsx';

export function BackupSection() {
  const { books, movies, logs, addToast } = useApp();
  const exportBackup = () => {
    offerDownload(backupText(books, movies, logs), BACKUP_FILE);
    addToast('Backup downloaded', 'success');
  };
  return (
    <SettingsSection title="💾 Backup" desc="Export a backup of your data, or your history for another service.">
      <button className="btn btn-secondary" onClick={exportBackup}>
        📤 Export Backup
      </button>
      <JournalExports />
    </SettingsSection>
  );
}
