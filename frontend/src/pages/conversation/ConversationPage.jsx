import { PageSkeleton } from '../../components/PageSkeleton.jsx';

export function ConversationPage() {
  return (
    <PageSkeleton
      eyebrow="Conversation"
      title="Talk to Quillora"
      emphasis="Quillora"
      subtitle="Discuss your tastes, discover new recommendations"
    />
  );
}
