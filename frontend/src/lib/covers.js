// Covers and posters as the data server keeps them: a catalogue's image stored once in the
// data folder's covers/, named on the entry by its path there ("covers/openlibrary-1-M.jpg").
import { discardStoredCover, refusalText, storeCover } from './api.js';

const STORED_COVER = /^covers\/[A-Za-z0-9_-][A-Za-z0-9._-]*$/;

// The address the page shows a stored cover from, or null for a value that names no stored
// cover (an empty cell, or anything the cover store did not write).
export function coverAddress(cover) {
  return typeof cover === 'string' && STORED_COVER.test(cover) ? `/api/${cover}` : null;
}

// Has the data server download and keep the image at the catalogue `address`; resolves to its
// stored path and whether this request stored it, or fails with the server's reason.
export async function keepCover(address) {
  const answer = await storeCover(address);
  if (!answer.ok) throw new Error(await refusalText(answer));
  const { path, new: storedNow } = await answer.json();
  return { path, storedNow: storedNow === true };
}

// A lookup's finds with its image kept: `cover` becomes the stored path, or null when there is
// none or it could not be kept (`onFailure` hears why). A film's image arrives as `poster`.
// `onStoredNow` hears the path of an image this lookup stored, which nothing else uses yet.
export async function withKeptCover(found, onFailure = () => {}, onStoredNow = () => {}) {
  const address = found.cover ?? found.poster ?? null;
  if (!address) return { ...found, cover: null };
  try {
    const { path, storedNow } = await keepCover(address);
    if (storedNow) onStoredNow(path);
    return { ...found, cover: path };
  } catch (error) {
    onFailure(error);
    return { ...found, cover: null };
  }
}

// Takes back a cover stored for a form the user then cancelled; the data server keeps it
// when an entry names it. A cover that stays only takes room, so a failure is not told.
export async function discardCover(path) {
  try {
    await discardStoredCover(path);
  } catch {
    // The server is gone; the file stays.
  }
}
