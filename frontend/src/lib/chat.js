// The conversation's request to the AI relay: a system prompt that lists the journal's first
// entries, the whole conversation, and a reply that is always text.

import { ENTRY_KINDS } from './entryKinds.js';
import { standingText, yearText } from './promptText.js';
import { relayFailureOf, relayFailureText, serverSilentText } from './relayFailure.js';

export const CHAT_MAX_TOKENS = 1000;
export const CONTEXT_ENTRIES = 15;
export const NO_REPLY = 'The AI provider sent no reply. Try again.';

// "<title> by <creator> (<year>) – <rating>/<scale>", the shelf in place of the rating for an
// entry not yet read or watched.
function contextLine(entry, type) {
  const creator = ENTRY_KINDS[type].creatorField;
  return `${entry.title} by ${entry[creator] ?? ''}${yearText(entry.year)} – ${standingText(entry, type)}`;
}

function contextLines(entries, type) {
  const lines = entries.slice(0, CONTEXT_ENTRIES).map((entry) => contextLine(entry, type));
  return lines.length ? lines.join('\n') : 'None';
}

export function buildSystemPrompt(books, movies) {
  return [
    "You are quillora, a warm AI companion for discussing books and movies. User's books:",
    contextLines(books, 'book'),
    '',
    "User's movies:",
    contextLines(movies, 'movie'),
    '',
    'Be conversational, insightful, and reference their history when relevant.',
  ].join('\n');
}

// No model: the relay asks the model the settings name for the chosen provider.
export function buildChatRequest(msg, books, movies, history) {
  return {
    max_tokens: CHAT_MAX_TOKENS,
    system: buildSystemPrompt(books, movies),
    messages: [...history.map(({ role, content }) => ({ role, content })), { role: 'user', content: msg }],
  };
}

// Asks the relay through `send` (a function from request body to fetch answer) and never
// fails: { text } is the reply, or, with `failed`, what went wrong in words the user can act on.
export async function chat(msg, books, movies, history, send) {
  let answer;
  try {
    answer = await send(buildChatRequest(msg, books, movies, history));
  } catch (error) {
    return { text: serverSilentText(error.message), failed: true };
  }
  if (!answer.ok) return { text: relayFailureText(await relayFailureOf(answer)), failed: true };
  const body = await answer.json().catch(() => null);
  const reply = body?.content?.[0]?.text;
  return reply ? { text: reply, failed: false } : { text: NO_REPLY, failed: true };
}
