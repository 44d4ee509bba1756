import { PageSkeleton } from '../../components/PageSkeleton.jsx';
import { BackupSection } from './BackupSection.jsx';
import { DataDirectorySection } from './DataDirectorySection.jsx';
import { ImportSection } from './ImportSection.jsx';
import { ProviderSection } from './ProviderSection.jsx';

// Provider and keys, the Goodreads import, name and data folder, and the backup.
export function SettingsPage() {
  return (
    <PageSkeleton
      eyebrow="Configuration"
      title="Settings"
      emphasis="Settings"
      subtitle="Configure your Quillora experience"
    >
      <ProviderSection />
      <ImportSection />
      <DataDirectorySection />
      <BackupSection />
    </PageSkeleton>
  );
}
