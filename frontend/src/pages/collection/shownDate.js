import { formatDate } from '../../lib/dates.js';

// formatDate builds a date formatter on every call; a long list shows few distinct dates, so
// each is formatted once.
const shown = new Map();

export function shownDate(text) {
  if (!shown.has(text)) shown.set(text, formatDate(text));
  return shown.get(text);
}
