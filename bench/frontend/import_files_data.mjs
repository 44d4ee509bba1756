// Generated exports of other services for the import benchmarks: invented titles and people,
// in the columns the services document.
import { zipSync } from 'fflate';
import Papa from 'papaparse';

const SHELVES = ['read', 'read', 'read', 'read', 'currently-reading', 'to-read'];
export const AUTHORS = ['Ines Duarte', 'Tomas Berg', 'Yuki Mori', 'Olu Adeyemi', 'Sara Quint', 'Lev Orlov', 'Mara Holt'];
const TITLE_WORDS = ['Salt', 'Lantern', 'Orchard', 'Harbour', 'Ember', 'Atlas', 'Meadow', 'Tide', 'Quarry', 'Glass'];

export const titleOf = (index) => `${TITLE_WORDS[index % 10]} ${TITLE_WORDS[Math.floor(index / 10) % 10]} ${index}`;

// An ISBN-13 from the number, with its check digit.
function isbnOf(index) {
  const twelve = `978${String(index).padStart(9, '0')}`;
  let sum = 0;
  for (let at = 0; at < 12; at += 1) sum += Number(twelve[at]) * (at % 2 === 0 ? 1 : 3);
  return twelve + ((10 - (sum % 10)) % 10);
}

export function goodreadsExport(rows) {
  const data = Array.from({ length: rows }, (_, row) => {
    // One row in fifty repeats the row before it, as a book on two shelves does.
    const index = row % 50 === 49 ? row - 1 : row;
    const shelf = SHELVES[index % SHELVES.length];
    return {
      'Book Id': String(index + 1),
      Title: titleOf(index),
      Author: AUTHORS[index % AUTHORS.length],
      ISBN: '=""',
      ISBN13: `="${isbnOf(index)}"`,
      'My Rating': String(index % 6),
      'Year Published': String(1900 + (index % 125)),
      'Original Publication Year': '',
      'Date Read': shelf === 'read' ? `20${10 + (index % 15)}/0${1 + (index % 9)}/1${index % 10}` : '',
      'Date Added': '2024/01/01',
      'Exclusive Shelf': shelf,
      'My Review': index % 2 === 0 ? `Review of ${titleOf(index)}.<br/><br/>It stayed with me, "quoted", long after.` : '',
      'Private Notes': '',
      'Read Count': '1',
    };
  });
  return new TextEncoder().encode(Papa.unparse(data));
}

const RATINGS = ['', '0.5', '1', '1.5', '2', '2.5', '3', '3.5', '4', '4.5', '5'];

// A Letterboxd export zip whose diary holds `rows` watches (one in twenty a rewatch of the film
// before it), with the ratings, watched, watchlist and reviews files beside it.
export function letterboxdZip(rows) {
  const film = (index) => ({ Name: `Film ${titleOf(index)}`, Year: String(1950 + (index % 75)), 'Letterboxd URI': `https://boxd.it/f${index}` });
  const diary = Array.from({ length: rows }, (_, row) => {
    const index = row % 20 === 19 ? row - 1 : row;
    const day = `20${10 + (row % 15)}-0${1 + (row % 9)}-1${row % 10}`;
    return { Date: day, ...film(index), Rating: RATINGS[index % RATINGS.length], Rewatch: index === row ? '' : 'Yes', Tags: '', 'Watched Date': day };
  });
  const ratings = diary.filter((row) => row.Rating).map(({ Date, Name, Year, Rating, ...rest }) => ({ Date, Name, Year, 'Letterboxd URI': rest['Letterboxd URI'], Rating }));
  const watched = diary.map(({ Date, Name, Year, ...rest }) => ({ Date, Name, Year, 'Letterboxd URI': rest['Letterboxd URI'] }));
  const watchlist = Array.from({ length: rows / 10 }, (_, index) => ({ Date: '2025-01-01', ...film(rows + index) }));
  const reviews = diary.filter((_, row) => row % 4 === 0).map((row) => ({ ...row, Review: `On ${row.Name}: the light, "the pace", the ending.` }));
  const csv = (data) => new TextEncoder().encode(Papa.unparse(data));
  return zipSync({
    'diary.csv': csv(diary),
    'ratings.csv': csv(ratings),
    'watched.csv': csv(watched),
    'watchlist.csv': csv(watchlist),
    'reviews.csv': csv(reviews),
  });
}
