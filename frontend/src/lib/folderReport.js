// What the data folder's change tells the user: what a folder holds, as POST
// /api/data-folder/inspect counts it, and what became of the journal once it is switched.
import { countText } from './countText.js';
import { madeOnFirstUse } from './firstUse.js';

const listFormat = madeOnFirstUse(() => new Intl.ListFormat('en', { type: 'conjunction' }));

// "holds 12 books, 3 movies, 8 logs and your settings", "holds no journal", "does not exist yet".
export function folderContents(folder) {
  if (!folder.exists) return 'does not exist yet';
  const parts = [
    [folder.books, 'book'],
    [folder.movies, 'movie'],
    [folder.logs, 'log'],
    [folder.covers, 'cover'],
  ]
    .filter(([count]) => count > 0)
    .map(([count, noun]) => countText(count, noun));
  if (folder.settings) parts.push('your settings');
  if (parts.length === 0) return folder.journal ? 'holds an empty journal' : 'holds no journal';
  return `holds ${listFormat().format(parts)}`;
}

// The third choice: the journal the new folder holds, or an empty one started there.
export function openChoiceLabel(target) {
  return target.journal ? 'Open the journal there' : 'Start an empty journal there';
}

// The toast once the data server has switched to `path`; `oldPath` is the folder left.
export function switchedText(mode, { path, oldPath, targetHeldJournal }) {
  switch (mode) {
    case 'move':
      return `Journal moved to ${path}. The old folder ${oldPath} no longer holds it.`;
    case 'copy':
      return `Journal copied to ${path}. The old folder ${oldPath} still holds the original.`;
    default:
      return targetHeldJournal
        ? `Opened the journal in ${path}. The journal in the old folder ${oldPath} is left as it was.`
        : `Started an empty journal in ${path}. The journal in the old folder ${oldPath} is left as it was.`;
  }
}
