// "1 book", "2 books", "0 books": a count and its noun, plural for any count but one.
export function countText(count, noun) {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}
