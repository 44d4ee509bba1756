// The relay's coded failures as the conversation and the reactions tell them: worded from the
// code, with the provider's own message, never from the wording of the message itself.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { relayFailureText } from '../../../frontend/src/lib/relayFailure.js';

const IN_SETTINGS = 'in Settings, under AI Provider';
const cases = [
  [{ code: 'no-key', provider: 'gemini', error: 'No Gemini API key configured' }, `No Gemini API key is set. Add one ${IN_SETTINGS}.`],
  [{ code: 'no-key', provider: 'anthropic', error: 'anything' }, `No Anthropic API key is set. Add one ${IN_SETTINGS}.`],
  [
    { code: 'refused', provider: 'gemini', status: 400, error: 'INVALID_ARGUMENT: API key not valid.' },
    `Gemini refused the request (400: INVALID_ARGUMENT: API key not valid.). Check the key and model ${IN_SETTINGS}, or try again later.`,
  ],
  [
    { code: 'refused', provider: 'anthropic', status: 401, error: 'authentication_error: invalid x-api-key' },
    `Claude did not accept the API key (authentication_error: invalid x-api-key). Check the key ${IN_SETTINGS}.`,
  ],
  [
    { code: 'refused', provider: 'openai', status: 429, error: 'slow down' },
    "OpenAI-compatible model is busy or the key's quota is used up (slow down). Try again later.",
  ],
  [
    { code: 'refused', provider: 'gemini', error: 'Gemini blocked the prompt: SAFETY' },
    `Gemini refused the request (Gemini blocked the prompt: SAFETY). Check the key and model ${IN_SETTINGS}, or try again later.`,
  ],
  [
    { code: 'unreachable', provider: 'openai', error: 'cannot reach the AI provider: Connection refused' },
    'OpenAI-compatible model could not be reached (cannot reach the AI provider: Connection refused). ' +
      "Check the internet connection, or that the model's server is running, and try again.",
  ],
  [
    { code: 'timeout', provider: 'anthropic', error: 'the AI provider did not answer within 120 seconds' },
    'Claude did not answer in time (the AI provider did not answer within 120 seconds). Try again later.',
  ],
  [
    { code: 'unreadable', provider: 'openai', error: "the provider's answer has no choices" },
    "OpenAI-compatible model answered something the page can't read (the provider's answer has no choices). Try again.",
  ],
  [
    { code: 'bad-address', provider: 'openai', error: 'no address is set (OPENAI_BASE_URL)' },
    `OpenAI-compatible model can't be asked: no address is set (OPENAI_BASE_URL). Set its base URL ${IN_SETTINGS}.`,
  ],
  // A message that reads like a missing key does not make one: only the code counts.
  [{ error: 'No Gemini API key configured' }, 'The AI companion could not answer: No Gemini API key configured'],
  [{ code: 'bad-request', provider: 'gemini', error: "'messages' must be an array" }, "The AI companion could not answer: 'messages' must be an array"],
];
for (const [failure, expected] of cases) {
  test(`${failure.code ?? 'no code'}: ${failure.error}`, () => {
    assert.equal(relayFailureText(failure), expected);
  });
}
