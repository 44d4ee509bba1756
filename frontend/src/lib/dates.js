// Dates as the journal shows and stores them.

const DISPLAY_FORMAT = { month: 'short', day: 'numeric', year: 'numeric' };

// A bare YYYY-MM-DD is read as midnight UTC, so zones west of UTC show the day before.
export function formatDate(text) {
  if (!text) return '';
  return new Date(text).toLocaleDateString('en-US', DISPLAY_FORMAT);
}

// Today's date on the UTC clock, as YYYY-MM-DD.
export function getTodayISO() {
  return new Date().toISOString().split('T')[0];
}
