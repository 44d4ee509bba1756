import { PageSkeleton } from '../../components/PageSkeleton.jsx';
import { BackupSection } from './BackupSection.jsx';
import { DataDirectorySection } from './DataDirectorySection.jsx';
import { ProviderSection } from './ProviderSection.jsx';
import { ServiceImportSection } from './ServiceImportSection.jsx';
import { SnapshotsSection } from './SnapshotsSection.jsx';
import { useSnapshots } from './useSnapshots.js';

// Provider and keys, the import, name and data folder, the snapshots, backup and exports.
// Each import takes a snapshot, so the list is read again after it.
export function SettingsPage() {
  const snapshots = useSnapshots();
  return (
    <PageSkeleton
      eyebrow="Configuration"
      title="Settings"
      emphasis="Settings"
      subtitle="Configure your Quillora experience"
    >
      <ProviderSection />
      <ServiceImportSection onStored={snapshots.refresh} />
      <DataDirectorySection />
      <SnapshotsSection snapshots={snapshots} />
      <BackupSection />
    </PageSkeleton>
  );
}
