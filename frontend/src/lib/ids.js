// Entry identifiers: the clock in milliseconds, then up to nine random base-36 digits.
export function generateId() {
  return Date.now().toString() + Math.random().toString(36).slice(2, 11);
}
