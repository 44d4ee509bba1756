// Pieces of text the AI prompts share.

// " (<year>)", left out when the entry has none (imported books have a null year).
export function yearText(year) {
  return year === null || year === undefined || year === '' ? '' : ` (${year})`;
}
