// The year-in-review card as drawn on a canvas: a fixed size, the design's colours and the
// page's own two typefaces, so the saved picture looks like the page.
import { countText } from '../../lib/countText.js';

export const CARD_WIDTH = 1080;
export const CARD_HEIGHT = 1350;
const MARGIN = 96;
const TEXT_WIDTH = CARD_WIDTH - 2 * MARGIN;

const SERIF = "'Cormorant Garamond', serif";
const SANS = "'DM Sans', sans-serif";

// Every face the card uses; the page's style sheet offers them from its own fonts folder.
const CARD_FACES = [
  `400 64px ${SERIF}`,
  `italic 400 64px ${SERIF}`,
  `600 64px ${SERIF}`,
  `400 32px ${SANS}`,
  `500 32px ${SANS}`,
  `600 32px ${SANS}`,
];

// Resolves once the faces are loaded, so that the first drawing is not in a fallback face.
export async function loadCardFaces(fonts = document.fonts) {
  await Promise.all(CARD_FACES.map((face) => fonts.load(face)));
  await fonts.ready;
}

// The colour tokens of the style sheet by name (--wine -> colour('wine')).
export function designColours(element = document.documentElement) {
  const style = getComputedStyle(element);
  return (name) => style.getPropertyValue(`--${name}`).trim();
}

// The text cut with an ellipsis to fit `width` in the context's current font.
function fitted(context, text, width) {
  if (context.measureText(text).width <= width) return text;
  let kept = text;
  while (kept.length > 0 && context.measureText(`${kept}…`).width > width) kept = kept.slice(0, -1);
  return `${kept.trimEnd()}…`;
}

function write(context, text, { x = MARGIN, y, font, colour, width = TEXT_WIDTH, align = 'left' }) {
  context.font = font;
  context.fillStyle = colour;
  context.textAlign = align;
  context.fillText(fitted(context, text, width), x, y);
}

function drawCount(context, colour, { x, value, label, tint }) {
  write(context, String(value), { x, y: 640, font: `500 150px ${SANS}`, colour: colour(tint), width: 420 });
  write(context, label, { x, y: 700, font: `400 36px ${SANS}`, colour: colour('bark'), width: 420 });
}

function drawTopRated(context, colour, topRated) {
  write(context, 'TOP RATED', { y: 820, font: `600 28px ${SANS}`, colour: colour('wine') });
  if (topRated.length === 0) {
    write(context, 'Nothing rated yet', { y: 880, font: `italic 400 44px ${SERIF}`, colour: colour('earth') });
    return;
  }
  topRated.forEach(({ title, creator, rating, scale }, index) => {
    const y = 884 + index * 76;
    write(context, `${rating}/${scale}`, { y, font: `600 34px ${SANS}`, colour: colour('amber'), width: 130 });
    const line = creator ? `${title} — ${creator}` : title;
    const x = MARGIN + 150;
    write(context, line, { x, y, font: `400 46px ${SERIF}`, colour: colour('ink'), width: TEXT_WIDTH - 150 });
  });
}

function drawRecommender(context, colour, person) {
  write(context, 'WHOSE RECOMMENDATIONS YOU LOVED', { y: 1140, font: `600 28px ${SANS}`, colour: colour('wine') });
  const line = person
    ? `${person.name} · ${countText(person.count, 'recommendation')} · ${person.averageText}`
    : 'No recommendations this year';
  write(context, line, { y: 1200, font: `italic 400 48px ${SERIF}`, colour: colour('ink') });
}

// Draws the card of `review` (yearInReview) on a CARD_WIDTH x CARD_HEIGHT context.
export function drawReviewCard(context, review, colour) {
  const background = context.createLinearGradient(0, 0, CARD_WIDTH, CARD_HEIGHT);
  background.addColorStop(0, colour('sand'));
  background.addColorStop(1, colour('wine-soft'));
  context.fillStyle = background;
  context.fillRect(0, 0, CARD_WIDTH, CARD_HEIGHT);
  context.strokeStyle = colour('clay');
  context.lineWidth = 3;
  context.strokeRect(40, 40, CARD_WIDTH - 80, CARD_HEIGHT - 80);
  context.textBaseline = 'alphabetic';

  write(context, 'QUILLORA · YEAR IN REVIEW', { y: 190, font: `600 30px ${SANS}`, colour: colour('wine') });
  write(context, String(review.year), { y: 390, font: `400 220px ${SERIF}`, colour: colour('ink') });
  write(context, 'in books and movies', { y: 460, font: `italic 400 60px ${SERIF}`, colour: colour('bark') });
  const books = { x: MARGIN, value: review.books, label: `${countText(review.books, 'book')} read`, tint: 'wine' };
  const movies = {
    x: CARD_WIDTH / 2 + 24,
    value: review.movies,
    label: `${countText(review.movies, 'movie')} watched`,
    tint: 'ocean',
  };
  drawCount(context, colour, books);
  drawCount(context, colour, movies);
  drawTopRated(context, colour, review.topRated);
  drawRecommender(context, colour, review.topRecommender);
  write(context, 'Quillora', {
    x: CARD_WIDTH - MARGIN,
    y: CARD_HEIGHT - 96,
    font: `italic 400 40px ${SERIF}`,
    colour: colour('earth'),
    align: 'right',
  });
}

// The card's words for a screen reader, and for anyone the picture does not reach.
export function reviewCardText(review) {
  const counts = `${countText(review.books, 'book')} read, ${countText(review.movies, 'movie')} watched`;
  const parts = [`${review.year} in review: ${counts}`];
  const topRated = review.topRated.map(({ title, rating, scale }) => `${title} (${rating}/${scale})`);
  if (topRated.length > 0) parts.push(`top rated: ${topRated.join(', ')}`);
  if (review.topRecommender) parts.push(`top recommender: ${review.topRecommender.name}`);
  return parts.join('; ');
}
