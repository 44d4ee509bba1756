// When an imported entry and another are the same book or film: by ISBN where both have one,
// else by title, creator and year, each compared lower-cased with runs of spaces as one. A
// creator or year that one side lacks is no difference (Letterboxd names no director, the
// StoryGraph no year), or such an export could never match the journal.
import { ENTRY_KINDS } from '../entryKinds.js';
import { isbn13FromCell } from './isbn.js';

const NOT_ASCII = /[^\u0000-\u007f]/;

// Text in plain ASCII is already in its composed form; composing costs more than the rest.
function matchText(value) {
  const text = String(value ?? '');
  return (NOT_ASCII.test(text) ? text.normalize('NFC') : text).toLowerCase().replace(/\s+/g, ' ').trim();
}

const agrees = (one, other) => one === '' || other === '' || one === other;

// What an entry of `type` is compared by; worked out once per entry, as it is the costly part.
export function matchKeys(type, entry) {
  const isbn = entry.isbn ? isbn13FromCell(entry.isbn) || matchText(entry.isbn) : '';
  return {
    isbn,
    title: matchText(entry.title),
    creator: matchText(entry[ENTRY_KINDS[type].creatorField]),
    year: matchText(entry.year),
  };
}

// Entries, each given by its matchKeys with a value (the entry, a candidate...) to answer when
// an entry matches it; a look-up costs the entries of one title, not all of them.
export class EntryIndex {
  #byIsbn = new Map();
  #byTitle = new Map();

  add(keys, value) {
    if (keys.isbn && !this.#byIsbn.has(keys.isbn)) this.#byIsbn.set(keys.isbn, value);
    const sameTitle = this.#byTitle.get(keys.title);
    if (sameTitle) sameTitle.push({ keys, value });
    else this.#byTitle.set(keys.title, [{ keys, value }]);
  }

  // The value of the first entry added that the entry of `keys` matches, or undefined.
  find(keys) {
    if (keys.isbn && this.#byIsbn.has(keys.isbn)) return this.#byIsbn.get(keys.isbn);
    const match = (this.#byTitle.get(keys.title) ?? []).find(
      (other) =>
        !(keys.isbn && other.keys.isbn) && agrees(keys.creator, other.keys.creator) && agrees(keys.year, other.keys.year),
    );
    return match?.value;
  }
}
