// The backup document: the journal exactly as the page holds it, offered as a download.

export const BACKUP_FILE = 'quillora-backup.json';

export function backupText(books, movies, logs) {
  return JSON.stringify({ books, movies, logs }, null, 2);
}

// The browser saves the file; the page never learns whether it did.
export function offerDownload(text, fileName) {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.click();
  // Revoked on a later turn: the download starts from the address after the click returns.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
