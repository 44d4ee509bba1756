import { useApp } from '../../app/AppContext.js';
import { CollectionPreview } from '../CollectionPreview.jsx';

const TEXTS = {
  header: {
    eyebrow: 'Library',
    title: 'Your Books',
    emphasis: 'Books',
    subtitle: 'A record of pages turned and worlds explored',
  },
  empty: { icon: '📚', title: 'Your library awaits', desc: 'Add your first book to begin' },
  noun: 'book',
  creatorField: 'author',
};

export function BooksPage() {
  return <CollectionPreview entries={useApp().books} texts={TEXTS} />;
}
