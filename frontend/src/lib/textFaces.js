import { waitAtMost } from './waitAtMost.js';

// Until a face is loaded, WebKit lays its text out with a stand-in system font, which it finds
// through fontconfig once for every size, weight and style on the screen: about 4 ms each on a
// modest machine, a fifth of a second for the journal's first screen. With the faces loaded
// first, the first layout needs none of those look-ups.

// Waiting longer than this for the faces costs more than the look-ups it saves.
const WAIT_LIMIT_MS = 1000;

const unquoted = (family) => family.replace(/^(["'])(.*)\1$/, '$2');

// Loads each family, weight and style of `fontSet` (the style sheet's) for the characters most
// text is written in: `load` fetches only the faces whose range holds its text, a space by
// default, so the faces for other ranges wait until the page shows one of their characters.
// Resolves once all are in, failed, or the limit has passed; never rejects: a face that fails
// is drawn in a system font, as before.
export function loadFaces(fontSet, limitMs = WAIT_LIMIT_MS) {
  const fonts = new Set();
  fontSet.forEach((face) => fonts.add(`${face.style} ${face.weight} 16px "${unquoted(face.family)}"`));
  const loads = [...fonts].map((font) => fontSet.load(font).catch(() => []));
  return waitAtMost(Promise.all(loads), limitMs).then(() => undefined);
}

let pageFaces;

// The page's own faces, loaded once: the first call starts the loads, every call answers when
// they are done.
export function textFacesLoaded() {
  pageFaces ??= loadFaces(document.fonts);
  return pageFaces;
}
