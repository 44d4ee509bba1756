// Facts an import tells the user, gathered while the rows are read: each kind of fact once, with
// how often it came up and its first example, worded when the file has been read.
import { countText } from '../countText.js';
import { dateFromCell } from './cellValues.js';

const COMMON_WORDING = {
  undatedDay: (count, example) => `${countText(count, 'date')} naming no day of the calendar left empty, e.g. "${example}"`,
};

export class NoticeTally {
  #facts = new Map();

  note(kind, example = '') {
    const fact = this.#facts.get(kind);
    if (fact) fact.count += 1;
    else this.#facts.set(kind, { count: 1, example });
  }

  // The day a cell names as YYYY-MM-DD, or '' (noted) when it names none.
  date(value) {
    const date = dateFromCell(value);
    if (date !== null) return date;
    this.note('undatedDay', String(value).trim());
    return '';
  }

  // One text per kind of fact, in the order they first came up; `wording` maps a kind to
  // (count, example) -> text.
  texts(wording = {}) {
    const words = { ...COMMON_WORDING, ...wording };
    return Array.from(this.#facts, ([kind, { count, example }]) => words[kind](count, example));
  }
}
