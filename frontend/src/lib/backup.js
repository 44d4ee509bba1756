// The backup document: the journal exactly as the page holds it, offered as a download.
import { offerBlob } from './download.js';

export const BACKUP_FILE = 'quillora-backup.json';

export function backupText(books, movies, logs) {
  return JSON.stringify({ books, movies, logs }, null, 2);
}

export function offerDownload(text, fileName) {
  offerBlob(new Blob([text], { type: 'application/json' }), fileName);
}
