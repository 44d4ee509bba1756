import { MOVIES } from '../collection/collectionKinds.js';
import { CollectionPage } from '../collection/CollectionPage.jsx';

export function MoviesPage() {
  return <CollectionPage kind={MOVIES} />;
}
