import { formatDate } from '../../lib/dates.js';

// A long list shows few distinct dates, so each is formatted once; the text a date shows is
// the same in every time zone, so it can be kept for the page's life.
const shown = new Map();

export function shownDate(text) {
  if (!shown.has(text)) shown.set(text, formatDate(text));
  return shown.get(text);
}
