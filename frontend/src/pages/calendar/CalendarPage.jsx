import { PageSkeleton } from '../../components/PageSkeleton.jsx';

export function CalendarPage() {
  return (
    <PageSkeleton
      eyebrow="Timeline"
      title="Your Calendar"
      emphasis="Calendar"
      subtitle="A chronicle of stories consumed"
    />
  );
}
