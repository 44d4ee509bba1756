import { useApp } from '../../app/AppContext.js';
import { CollectionPreview } from '../CollectionPreview.jsx';

const TEXTS = {
  header: {
    eyebrow: 'Cinema',
    title: 'Your Movies',
    emphasis: 'Movies',
    subtitle: "Every film is a journey into another's vision",
  },
  empty: { icon: '🎬', title: 'Your cinema awaits', desc: 'Add your first movie' },
  noun: 'movie',
  creatorField: 'director',
};

export function MoviesPage() {
  return <CollectionPreview entries={useApp().movies} texts={TEXTS} />;
}
