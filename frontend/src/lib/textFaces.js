// The style sheet declares each face in parts by character range (Latin, Latin Extended), and
// the browser fetches a part only when text needs it. But while any part of a face is not
// loaded, WebKit lays the face's text out with a stand-in system font, which it finds through
// fontconfig once for every size, weight and style on the screen: about 4 ms each on a modest
// machine, a fifth of a second for the journal's first screen. Loading every part first spares
// the first layout all of those look-ups, for a few small local files.

// Waiting longer than this for the faces costs more than the look-ups it saves.
const WAIT_LIMIT_MS = 1000;

// Loads every face of `fontSet` (the style sheet's). Resolves once all are in, failed, or the
// limit has passed; never rejects: a face that fails is drawn in a system font, as before.
export function loadTextFaces(fontSet = document.fonts, limitMs = WAIT_LIMIT_MS) {
  const loads = [];
  fontSet.forEach((face) => loads.push(face.load().catch(() => null)));
  let timer;
  const limit = new Promise((resolve) => {
    timer = setTimeout(resolve, limitMs);
  });
  return Promise.race([Promise.all(loads), limit]).then(() => clearTimeout(timer));
}
