// What the page knows about the AI provider, from real requests only: which provider and keys
// the settings file holds (read from it, or taken by a write), a key the file refused, and what
// the last relay request proved for the provider and key it was made with. The sidebar, the
// conversation and the settings read the status from here, so they never contradict each other.
import { KEY_MISSING, PROVIDER_ERROR } from './relayFailure.js';
import { createSharedValue } from './sharedValue.js';

const PROVIDERS = {
  gemini: { keyName: 'GEMINI_API_KEY', name: 'Gemini' },
  anthropic: { keyName: 'ANTHROPIC_API_KEY', name: 'Claude' },
};
// The relay asks Gemini when the settings file names no provider.
const DEFAULT_PROVIDER = 'gemini';

export const initialProviderState = {
  provider: DEFAULT_PROVIDER,
  // The provider keys the settings file holds, as last read or written ('' for none).
  stored: { GEMINI_API_KEY: '', ANTHROPIC_API_KEY: '' },
  // The server's reason, by key name, for a key it refused to store.
  refused: {},
  // { provider, key, kind: 'working' | 'refused' | 'no-key', reason }: the last relay answer
  // that proved something, with the provider and key in the file when it was asked.
  outcome: null,
};

function providerOf(value) {
  return Object.hasOwn(PROVIDERS, value) ? value : DEFAULT_PROVIDER;
}

function withStored(state, settings) {
  const stored = { ...state.stored };
  const refused = { ...state.refused };
  for (const { keyName } of Object.values(PROVIDERS)) {
    if (!(keyName in settings)) continue;
    stored[keyName] = settings[keyName] ?? '';
    delete refused[keyName];
  }
  const provider = settings.AI_PROVIDER ? providerOf(settings.AI_PROVIDER) : state.provider;
  return { ...state, provider, stored, refused };
}

// After the settings file was read: `config` holds every setting it has ('' for none).
export function afterSettingsRead(state, config) {
  return withStored(state, { ...config, AI_PROVIDER: config.AI_PROVIDER || DEFAULT_PROVIDER });
}

// After the settings file took `sent` (some settings by name).
export function afterSettingsStored(state, sent) {
  return withStored(state, sent);
}

// After the settings file refused `sent`, for `reason`: the keys in it are not stored.
export function afterSettingsRefused(state, sent, reason) {
  const refused = { ...state.refused };
  for (const { keyName } of Object.values(PROVIDERS)) if (keyName in sent) refused[keyName] = reason;
  return { ...state, refused };
}

// What a relay answer proves: { kind: 'working' } for a reply, { kind: 'refused', reason }
// when the provider refused the request, { kind: 'no-key' } when the relay had no key, and
// null when it proves nothing about the provider (the provider unreachable, a time limit).
export function relayOutcome(body) {
  const text = body?.content?.[0]?.text;
  if (typeof text === 'string') return { kind: 'working' };
  const error = typeof body?.error === 'string' ? body.error : '';
  if (KEY_MISSING.test(error)) return { kind: 'no-key' };
  const refused = PROVIDER_ERROR.exec(error);
  if (refused) return { kind: 'refused', reason: refused[3] };
  return null;
}

// The provider and key a relay request starting now is made with.
export function relayRequestFor(state) {
  const { provider } = state;
  return { provider, key: state.stored[PROVIDERS[provider].keyName] };
}

// After a relay answer that proved `outcome` (see relayOutcome) for `request`.
export function afterRelayAnswer(state, request, outcome) {
  return outcome ? { ...state, outcome: { ...request, ...outcome } } : state;
}

// The status as shown: { kind: 'unsaved' | 'none' | 'unchecked' | 'working' | 'refused', text }.
export function providerStatus(state) {
  const { keyName, name } = PROVIDERS[state.provider];
  if (Object.hasOwn(state.refused, keyName)) {
    return { kind: 'unsaved', text: `${name} key not saved: ${state.refused[keyName]}` };
  }
  const key = state.stored[keyName];
  const { outcome } = state;
  const proved = outcome && outcome.provider === state.provider && outcome.key === key ? outcome.kind : null;
  if (!key || proved === 'no-key') return { kind: 'none', text: 'No API Key' };
  if (proved === 'working') return { kind: 'working', text: `${name} connected` };
  if (proved === 'refused') return { kind: 'refused', text: `${name} refused the request: ${outcome.reason}` };
  return { kind: 'unchecked', text: `${name} key saved, not checked yet` };
}

// The page's one copy of that knowledge, with listeners for the views that show it.
function createProviderKnowledge() {
  const shared = createSharedValue(initialProviderState);
  const update = (change) => shared.set(change(shared.get()));
  return {
    subscribe: shared.subscribe,
    snapshot: shared.get,
    settingsRead: (config) => update((state) => afterSettingsRead(state, config)),
    settingsStored: (sent) => update((state) => afterSettingsStored(state, sent)),
    settingsRefused: (sent, reason) => update((state) => afterSettingsRefused(state, sent, reason)),
    // Called as a relay request starts; the function it returns records what the answer proved.
    relayStarted() {
      const request = relayRequestFor(shared.get());
      return (outcome) => update((state) => afterRelayAnswer(state, request, outcome));
    },
  };
}

export const providerKnowledge = createProviderKnowledge();
