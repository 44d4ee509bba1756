// The AI provider's status as real requests prove it: reads and writes of the settings file,
// and relay answers, each for the provider and key that were in use when it was asked.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  afterRelayAnswer,
  afterSettingsRead,
  afterSettingsRefused,
  afterSettingsStored,
  initialProviderState,
  providerStatus,
  relayOutcome,
  relayRequestFor,
} from '../../../frontend/src/lib/providerStatus.js';

const CONFIG = { AI_PROVIDER: '', GEMINI_API_KEY: 'g1', ANTHROPIC_API_KEY: '', TMDB_API_KEY: 't' };
const REPLY = { content: [{ type: 'text', text: 'Hi.' }] };
const KEY_REFUSED = { error: 'INVALID_ARGUMENT: API key not valid.', code: 'refused', provider: 'gemini', status: 400 };
const NO_KEY = { error: 'No Gemini API key configured', code: 'no-key', provider: 'gemini' };
const UNREACHABLE = { error: 'cannot reach the AI provider: timeout', code: 'unreachable', provider: 'gemini' };

// A relay request made in `state`, answered with `body`.
const answered = (state, body) => afterRelayAnswer(state, relayRequestFor(state), relayOutcome(body));
const read = afterSettingsRead(initialProviderState, CONFIG);

test('each sequence of requests leaves the status it proved', () => {
  const cases = [
    ['nothing stored', initialProviderState, 'none', 'No API Key'],
    ['a key read from the file, never used', read, 'unchecked', 'Gemini key saved, not checked yet'],
    ['a reply', answered(read, REPLY), 'working', 'Gemini connected'],
    [
      'a refusal',
      answered(read, KEY_REFUSED),
      'refused',
      'Gemini refused the request: INVALID_ARGUMENT: API key not valid.',
    ],
    ['the relay had no key', answered(read, NO_KEY), 'none', 'No API Key'],
    ['an unreachable provider proves nothing', answered(answered(read, REPLY), UNREACHABLE), 'working', 'Gemini connected'],
    [
      'a new key stored after a refusal',
      afterSettingsStored(answered(read, KEY_REFUSED), { GEMINI_API_KEY: 'g2' }),
      'unchecked',
      'Gemini key saved, not checked yet',
    ],
    ['the other provider chosen', afterSettingsStored(answered(read, REPLY), { AI_PROVIDER: 'anthropic' }), 'none', 'No API Key'],
    [
      'a key the file refused',
      afterSettingsRefused(answered(read, REPLY), { GEMINI_API_KEY: 'g2' }, 'the settings file /j/.env cannot be written'),
      'unsaved',
      'Gemini key not saved: the settings file /j/.env cannot be written',
    ],
    [
      'a refused key stored at last',
      afterSettingsStored(afterSettingsRefused(read, { GEMINI_API_KEY: 'g2' }, 'no'), { GEMINI_API_KEY: 'g2' }),
      'unchecked',
      'Gemini key saved, not checked yet',
    ],
  ];
  for (const [name, state, kind, text] of cases) assert.deepEqual(providerStatus(state), { kind, text }, name);
});

// The OpenAI-compatible provider needs an address, not a key; a new model is a new setup, unproven.
test('the OpenAI-compatible provider is set up by its address and proved for its settings', () => {
  const chosen = afterSettingsStored(read, { AI_PROVIDER: 'openai' });
  const local = afterSettingsStored(chosen, { OPENAI_BASE_URL: 'http://127.0.0.1:8080/v1' });
  const cases = [
    ['no address', chosen, 'none', 'No base URL set'],
    ['an address, no key', local, 'unchecked', 'OpenAI-compatible model set up, not checked yet'],
    ['a reply', answered(local, REPLY), 'working', 'OpenAI-compatible model connected'],
    ['another model since', afterSettingsStored(answered(local, REPLY), { OPENAI_MODEL: 'qwen' }), 'unchecked', 'OpenAI-compatible model set up, not checked yet'],
    ['another provider\'s key changed since', afterSettingsStored(answered(local, REPLY), { GEMINI_API_KEY: 'g9' }), 'working', 'OpenAI-compatible model connected'],
    [
      'a model the file refused',
      afterSettingsRefused(local, { OPENAI_MODEL: 'qwen' }, 'read-only'),
      'unsaved',
      'OpenAI-compatible model setting not saved: read-only',
    ],
  ];
  for (const [name, state, kind, text] of cases) assert.deepEqual(providerStatus(state), { kind, text }, name);
});

test('an answer to a request made with a key since replaced proves nothing about the new one', () => {
  const request = relayRequestFor(read);
  const replaced = afterSettingsStored(read, { GEMINI_API_KEY: 'g2' });
  const late = afterRelayAnswer(replaced, request, relayOutcome(REPLY));
  assert.equal(providerStatus(late).kind, 'unchecked');
  // The file read again with the old key: the answer for it holds again.
  assert.equal(providerStatus(afterSettingsRead(late, CONFIG)).kind, 'working');
});
