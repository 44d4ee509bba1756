import { useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { useConfirm } from '../../components/useConfirm.js';
import { importBooks, readJson, refusalText, requestJournal } from '../../lib/api.js';
import { combineImport, readReviews } from '../../lib/goodreads.js';
import { withKeptCover } from '../../lib/covers.js';
import { importSummary } from '../../lib/importSummary.js';
import { fetchBookMeta } from '../../lib/metadata.js';

// An imported book's cover is kept in the data folder like an added one's; a cover that can't
// be kept leaves the book without one.
async function metaWithKeptCover(title) {
  return withKeptCover(await fetchBookMeta(title));
}

async function storedBookCount() {
  const { books } = await requestJournal(['books']);
  const rows = await readJson(books);
  if (!rows) throw new Error(await refusalText(books));
  return rows.length;
}

function replaceQuestion(count) {
  const books = count === 1 ? '1 stored book' : `${count} stored books`;
  return {
    title: 'Replace your books?',
    message: `Importing in Replace mode removes ${books} from your journal and keeps only the imported books.`,
    confirmLabel: 'Replace',
  };
}

// The Goodreads import. The new book list is stored in one request and shown only once the
// data server has taken it; in "replace" mode the user first confirms how many stored books
// go, in the ConfirmDialog that `confirmDialog` describes.
export function useGoodreadsImport({ fillMeta, removeDups, mode }) {
  const { books, setBooks, addToast } = useApp();
  const [importing, setImporting] = useState(false);
  const [progress, setProgress] = useState(null);
  const { confirm, dialog: confirmDialog } = useConfirm();

  const runImport = async (file) => {
    const reviews = readReviews(await file.text());
    if (!reviews.length) {
      addToast('No read books found', 'error');
      return;
    }
    if (mode === 'replace') {
      const count = await storedBookCount();
      if (count > 0 && !(await confirm(replaceQuestion(count)))) return;
    }
    const result = await combineImport({
      books,
      reviews,
      mode,
      removeDups,
      fetchMeta: fillMeta ? metaWithKeptCover : null,
      onProgress: fillMeta ? (done, total) => setProgress(`${done}/${total}`) : undefined,
    });
    const stored = await importBooks(result.books);
    if (!stored.ok) throw new Error(await refusalText(stored));
    setBooks(result.books);
    addToast(importSummary({ mode, ...result }), 'success');
  };

  // Called with the file chosen or dropped (none when the choice was cancelled).
  const handleFile = async (file) => {
    if (!file) return;
    setImporting(true);
    try {
      await runImport(file);
    } catch (error) {
      addToast(`Import failed: ${error.message}`, 'error');
    } finally {
      setImporting(false);
      setProgress(null);
    }
  };

  return { importing, progress, confirmDialog, handleFile };
}
