// ISBNs as the journal keeps them: the thirteen digits of ISBN-13, so that one book given as
// ISBN-10 by one service and as ISBN-13 by another is known as the same.

function isbn13CheckDigit(twelveDigits) {
  let sum = 0;
  for (let index = 0; index < 12; index += 1) sum += Number(twelveDigits[index]) * (index % 2 === 0 ? 1 : 3);
  return String((10 - (sum % 10)) % 10);
}

function isbn10CheckDigit(nineDigits) {
  let sum = 0;
  for (let index = 0; index < 9; index += 1) sum += Number(nineDigits[index]) * (10 - index);
  const check = (11 - (sum % 11)) % 11;
  return check === 10 ? 'X' : String(check);
}

const THIRTEEN_DIGITS = /^\d{13}$/;

// The ISBN-13 of a cell holding an ISBN-10 or ISBN-13 (hyphens, spaces and Goodreads' ="…"
// wrapping allowed), or '' for anything else: an empty cell, a StoryGraph id, a wrong check digit.
export function isbn13FromCell(value) {
  // Most cells, and every ISBN the journal keeps, are thirteen bare digits already.
  if (typeof value === 'string' && THIRTEEN_DIGITS.test(value)) return isbn13CheckDigit(value) === value[12] ? value : '';
  const text = String(value ?? '')
    .replace(/^="?|"$/g, '')
    .replace(/[\s-]/g, '')
    .toUpperCase();
  if (THIRTEEN_DIGITS.test(text)) return isbn13CheckDigit(text) === text[12] ? text : '';
  if (/^\d{9}[\dX]$/.test(text) && isbn10CheckDigit(text) === text[9]) {
    const twelve = `978${text.slice(0, 9)}`;
    return twelve + isbn13CheckDigit(twelve);
  }
  return '';
}

// The ISBN-10 of an ISBN-13 that has one (those beginning 978), else ''.
export function isbn10Of(isbn13) {
  if (!/^978\d{10}$/.test(isbn13 ?? '')) return '';
  const nine = isbn13.slice(3, 12);
  return nine + isbn10CheckDigit(nine);
}
