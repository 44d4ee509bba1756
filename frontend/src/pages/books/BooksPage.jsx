import { BOOKS } from '../collection/collectionKinds.js';
import { CollectionPage } from '../collection/CollectionPage.jsx';

export function BooksPage() {
  return <CollectionPage kind={BOOKS} />;
}
