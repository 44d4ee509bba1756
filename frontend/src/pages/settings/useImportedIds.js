import { useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { load, save, STORAGE } from '../../lib/storage.js';

const NONE = { book: [], movie: [] };

// The ids of the entries the last import added, by kind, kept in web storage so that their
// reactions can still be written after a restart. They are kept with the data folder they
// belong to: ids are numbered per journal, so another folder's entries may carry the same ones.
export function useImportedIds() {
  const { dataPath } = useApp();
  const [kept, setKept] = useState(() => load(STORAGE.importedIds, null));
  const keep = (addedIds) => {
    const value = { dataPath, book: addedIds.book ?? [], movie: addedIds.movie ?? [] };
    save(STORAGE.importedIds, value);
    setKept(value);
  };
  const ids = kept?.dataPath === dataPath ? kept : NONE;
  return { ids, keep };
}
