// The conversation's request to the AI relay: a system prompt that lists the journal's first
// entries, the whole conversation, and a reply that is always text.

import { yearText } from './promptText.js';

export const CHAT_MODEL = 'claude-sonnet-4-20250514';
export const CHAT_MAX_TOKENS = 1000;
export const CONTEXT_ENTRIES = 15;
export const EMPTY_REPLY = 'Sorry, something went wrong.';

function contextLine(entry, creator, scale) {
  return `${entry.title} by ${entry[creator] ?? ''}${yearText(entry.year)} – ${entry.my_rating}/${scale}`;
}

function contextLines(entries, creator, scale) {
  const lines = entries.slice(0, CONTEXT_ENTRIES).map((entry) => contextLine(entry, creator, scale));
  return lines.length ? lines.join('\n') : 'None';
}

export function buildSystemPrompt(books, movies) {
  return [
    "You are quillora, a warm AI companion for discussing books and movies. User's books:",
    contextLines(books, 'author', 5),
    '',
    "User's movies:",
    contextLines(movies, 'director', 10),
    '',
    'Be conversational, insightful, and reference their history when relevant.',
  ].join('\n');
}

export function buildChatRequest(msg, books, movies, history) {
  return {
    model: CHAT_MODEL,
    max_tokens: CHAT_MAX_TOKENS,
    system: buildSystemPrompt(books, movies),
    messages: [...history.map(({ role, content }) => ({ role, content })), { role: 'user', content: msg }],
  };
}

// Asks the relay through `send` (a function from request body to fetch answer) and never
// fails: an answer without reply text gives EMPTY_REPLY, a request without an answer or a
// body that isn't JSON gives "Error: " and the failure's message.
export async function chat(msg, books, movies, history, send) {
  try {
    const answer = await send(buildChatRequest(msg, books, movies, history));
    const body = await answer.json();
    return body?.content?.[0]?.text || EMPTY_REPLY;
  } catch (error) {
    return `Error: ${error.message}`;
  }
}
