// The ids of new entries: whole numbers counting on from those a table holds.

// An id counts as the whole number its text begins with, 0 when it doesn't begin with a digit.
// BigInt, because an id from generateId may begin with twenty or more digits.
function leadingNumber(id) {
  const digits = /^\d+/.exec(String(id ?? ''));
  return digits ? BigInt(digits[0]) : 0n;
}

// The first id for new entries: 1 for an empty list, else one more than the largest id.
export function firstFreeId(entries) {
  if (!entries.length) return 1n;
  let largest = 0n;
  for (const entry of entries) {
    const number = leadingNumber(entry.id);
    if (number > largest) largest = number;
  }
  return largest + 1n;
}
