// The AI reaction written into every entry log, obtained through the data server's relay.
import { ENTRY_KINDS } from './entryKinds.js';
import { standingText, yearText } from './promptText.js';
import { shelfOf } from './shelves.js';

export const REACTION_FALLBACK = '(Could not generate reaction)';
const REACTION_MAX_TOKENS = 300;
const CONTEXT_SIZE = 10;


// The first ten entries, one "<title> (<year>) – <rating>/<scale>" line each (the shelf for an
// unfinished one); "None" for none.
function contextLines(entries, type) {
  const lines = entries
    .slice(0, CONTEXT_SIZE)
    .map((entry) => `${entry.title}${yearText(entry.year)} – ${standingText(entry, type)}`);
  return lines.length ? lines.join('\n') : 'None';
}

export function reactionPrompt(type, item, books, movies) {
  const kind = ENTRY_KINDS[type];
  const creator = item[kind.creatorField] ?? '';
  return [
    `You are quillora, an AI that contextualizes reactions to ${type}s.`,
    '',
    `The ${type}: ${item.title} by ${creator}${yearText(item.year)}, ${
      shelfOf(item, type).finished ? 'rated' : 'on the shelf'
    } ${standingText(item, type)}`,
    `Notes: ${item.notes ? item.notes : 'none'}`,
    '',
    "User's books:",
    contextLines(books, 'book'),
    '',
    "User's movies:",
    contextLines(movies, 'movie'),
    '',
    "Write exactly 3 sentences: 1) their emotional reaction, 2) why they liked/disliked it, 3) connection to their tastes. Don't mention being an AI.",
  ].join('\n');
}

// No model: the relay asks the model the settings name for the chosen provider.
export function reactionRequest(prompt) {
  return {
    max_tokens: REACTION_MAX_TOKENS,
    messages: [{ role: 'user', content: prompt }],
  };
}

// The text of the answer's first content element, whatever the status; the fallback when it is
// missing or empty.
export function reactionFromAnswer(answer) {
  const text = answer?.content?.[0]?.text;
  return typeof text === 'string' && text !== '' ? text : REACTION_FALLBACK;
}

// Asks the relay through `send` (a function from request body to fetch answer) and tells what
// came of it: { reaction } with the text of the answer's first content element, whatever the
// status, or { error } with why there is none, for relayFailureText: the relay's own failure
// ({ error, code, provider }, e.g. code "no-key"), or { error } alone with the reason the
// request could not be sent or its answer read, or that the answer held no text.
export async function askForReaction(type, item, books, movies, send) {
  let answer;
  try {
    answer = await send(reactionRequest(reactionPrompt(type, item, books, movies)));
  } catch (error) {
    return { error: { error: error?.message || 'the request could not be sent' } };
  }
  let body;
  try {
    body = await answer.json();
  } catch {
    return { error: { error: answer.ok === false ? `status ${answer.status}` : 'the answer could not be read' } };
  }
  const text = body?.content?.[0]?.text;
  if (typeof text === 'string' && text !== '') return { reaction: text };
  if (typeof body?.error === 'string' && body.error !== '') return { error: body };
  return { error: { error: 'the AI answered without text' } };
}

// The reaction, or the fallback when the relay gave none. Never fails: an unsent request or an
// unreadable answer also gives the fallback.
export async function generateReaction(type, item, books, movies, send) {
  const { reaction } = await askForReaction(type, item, books, movies, send);
  return reaction ?? REACTION_FALLBACK;
}
