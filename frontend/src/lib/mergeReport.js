// What the page says about conflict copies: the banner's line and the toast after a merge.
import { countText } from './countText.js';

const TABLE_NAMES = { books: 'the books', movies: 'the movies' };

// "1 change from another computer clashes with this one's", counting every copy listed.
export function waitingText({ tables, logs }) {
  const count = tables.length + logs.length;
  const verb = count === 1 ? 'clashes' : 'clash';
  return `${countText(count, 'change')} from another computer ${verb} with this computer's.`;
}

function listText(items) {
  if (items.length <= 1) return items.join('');
  return `${items.slice(0, -1).join(', ')} and ${items.at(-1)}`;
}

// The toast once a merge is stored: what was merged, and where the copies went.
export function mergedText(plan) {
  const merged = plan.tables.map(({ part }) => TABLE_NAMES[part]);
  if (plan.logCopies.length > 0) merged.push(countText(new Set(plan.logCopies.map(({ path }) => path)).size, 'log'));
  return `Merged ${listText(merged)} from another computer. The copies were kept in the "sync-conflicts" folder.`;
}

// When a copy was written, as the user reads it in their own zone: "Dec 17, 2026, 10:15 AM".
export function copyTime(modified) {
  return new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(modified));
}

// What one table copy's merge does: the entries it adds and those changed on both sides.
export function copySummary(plan, noun) {
  const added = plan.filter((item) => item.added).length;
  const choices = plan.filter((item) => item.choice).length;
  if (added + choices === 0) return `Nothing in it differs from this computer's ${noun}s.`;
  const parts = [];
  const verb = added === 1 ? 'is' : 'are';
  if (added > 0) parts.push(`${countText(added, noun)} only the other computer has ${verb} added`);
  if (choices > 0) parts.push(`${countText(choices, noun)} changed on both: choose which version to keep`);
  return `${parts.join('; ')}.`;
}
