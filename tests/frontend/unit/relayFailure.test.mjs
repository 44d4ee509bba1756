// The relay's reasons for giving no reply, as the conversation tells them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { relayFailureText } from '../../../frontend/src/lib/relayFailure.js';

const cases = [
  ['No Gemini API key configured', 'No Gemini API key is set. Add one in Settings, under AI Provider.'],
  ['No Anthropic API key configured', 'No Anthropic API key is set. Add one in Settings, under AI Provider.'],
  [
    'Gemini error 400 - INVALID_ARGUMENT: API key not valid. Please pass a valid API key.',
    'Gemini did not accept the API key (INVALID_ARGUMENT: API key not valid. Please pass a valid API key.). ' +
      'Check the key in Settings, under AI Provider.',
  ],
  [
    'Anthropic error 401 - authentication_error: invalid x-api-key',
    'Anthropic did not accept the API key (authentication_error: invalid x-api-key). ' +
      'Check the key in Settings, under AI Provider.',
  ],
  [
    'Gemini error 429 - RESOURCE_EXHAUSTED: Quota exceeded',
    "Gemini is busy or the key's quota is used up (RESOURCE_EXHAUSTED: Quota exceeded). Try again later.",
  ],
  [
    'Anthropic error 529 - overloaded_error: Overloaded',
    'Anthropic could not answer (529: overloaded_error: Overloaded). Try again later.',
  ],
  [
    'cannot reach the AI provider: Could not resolve host: generativelanguage.googleapis.com',
    'The AI provider could not be reached: cannot reach the AI provider: Could not resolve host: ' +
      'generativelanguage.googleapis.com. Check the internet connection and try again.',
  ],
  [
    'the AI provider did not answer within 120 seconds',
    'The AI provider could not be reached: the AI provider did not answer within 120 seconds. ' +
      'Check the internet connection and try again.',
  ],
  ['Gemini blocked the prompt: SAFETY', 'The AI companion could not answer: Gemini blocked the prompt: SAFETY'],
];
for (const [error, expected] of cases) {
  test(`"${error}"`, () => {
    assert.equal(relayFailureText(error), expected);
  });
}
