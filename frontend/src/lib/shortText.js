// Texts shown in a narrow place.

// At most `limit` characters: a longer text is cut, at a space when one is near the cut, and
// ends in an ellipsis. Characters are counted as code points, so none is split.
export function shortenedText(text, limit) {
  const characters = Array.from(text);
  if (characters.length <= limit) return text;
  const cut = characters.slice(0, limit - 1).join('');
  const space = cut.lastIndexOf(' ');
  const kept = space >= cut.length * 0.75 ? cut.slice(0, space) : cut;
  return `${kept.trimEnd()}…`;
}
