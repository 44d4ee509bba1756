// What the import from another service tells the user: the preview's counts, the question
// before a Replace, and the toast once the journal has stored it. `plan` is planImport's
// answer; `kinds` those the file holds ('book', 'movie'), as readImportFile names them.
import { countText } from './countText.js';
import { snapshotTime } from './snapshotNames.js';

// "1 was", "3 were".
function were(count) {
  return count === 1 ? '1 was' : `${count} were`;
}

function total(plan, field, kinds) {
  return kinds.reduce((sum, kind) => sum + plan.counts[kind][field], 0);
}

// "3 books and 2 movies" with the kinds that have any; `prefix` goes before each noun.
function kindsText(plan, field, kinds, prefix = '') {
  return kinds
    .filter((kind) => plan.counts[kind][field] > 0)
    .map((kind) => countText(plan.counts[kind][field], `${prefix}${kind}`))
    .join(' and ');
}

// The preview's lines: what is added, what is already stored, how many rows are skipped.
export function previewCounts(plan, kinds) {
  const already = total(plan, 'alreadyStored', kinds);
  const added = kindsText(plan, 'added', kinds);
  return {
    added: added ? `${added} will be added` : 'Nothing new will be added',
    alreadyStored: already > 0 ? `${already} already in your journal will be skipped` : null,
    skipped: plan.skipped.length > 0 ? `${countText(plan.skipped.length, 'row')} of the file skipped` : null,
  };
}

// The Replace question naming what goes, or null when the journal holds nothing it replaces.
export function replaceQuestion(plan, kinds) {
  if (total(plan, 'removed', kinds) === 0) return null;
  return {
    title: 'Replace your journal?',
    message:
      `Importing in Replace mode removes ${kindsText(plan, 'removed', kinds, 'stored ')} and keeps only the ` +
      'imported entries. A snapshot taken first can undo it.',
    confirmLabel: 'Replace',
    destructive: true,
  };
}

// The toast once everything is stored, e.g. "Imported 3 books and 2 movies; 4 were already in
// your journal. Restore snapshot Dec 16, 2026, 10:31:00 to undo."
export function importedSummary(plan, kinds, mode, snapshot) {
  const added = kindsText(plan, 'added', kinds) || 'nothing';
  const parts = [];
  if (mode === 'replace') parts.push(`Replaced your ${kinds.map((kind) => `${kind}s`).join(' and ')} with ${added}`);
  else parts.push(added === 'nothing' ? 'No new entries' : `Imported ${added}`);
  const already = total(plan, 'alreadyStored', kinds);
  if (already > 0) parts.push(`${were(already)} already in your journal`);
  if (plan.skipped.length > 0) parts.push(`${countText(plan.skipped.length, 'row')} skipped`);
  return `${parts.join('; ')}. Restore snapshot ${snapshotTime(snapshot)} to undo.`;
}
