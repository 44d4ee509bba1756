import { PageSkeleton } from '../../components/PageSkeleton.jsx';

export function SettingsPage() {
  return (
    <PageSkeleton
      eyebrow="Configuration"
      title="Settings"
      emphasis="Settings"
      subtitle="Configure your Quillora experience"
    />
  );
}
