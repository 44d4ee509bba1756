// What the page knows about the AI provider, from real requests only: which provider and
// provider settings (keys, models, addresses) the settings file holds (read from it, or taken by
// a write), a setting the file refused, and what the last relay request proved for the provider
// and settings it was made with. The sidebar, the conversation and the settings read the status
// from here, so they never contradict each other.
import { DEFAULT_PROVIDER, PROVIDER_SETTINGS, providerNamed } from './providers.js';
import { createSharedValue } from './sharedValue.js';

export const initialProviderState = {
  provider: DEFAULT_PROVIDER,
  // The provider settings the settings file holds, as last read or written ('' for none).
  stored: Object.fromEntries(PROVIDER_SETTINGS.map((name) => [name, ''])),
  // The server's reason, by setting name, for a setting it refused to store.
  refused: {},
  // { provider, setup, kind: 'working' | 'refused' | 'no-key', reason }: the last relay answer
  // that proved something, with the provider and its settings in the file when it was asked.
  outcome: null,
};

function withStored(state, settings) {
  const stored = { ...state.stored };
  const refused = { ...state.refused };
  for (const name of PROVIDER_SETTINGS) {
    if (!(name in settings)) continue;
    stored[name] = settings[name] ?? '';
    delete refused[name];
  }
  const provider = settings.AI_PROVIDER ? providerNamed(settings.AI_PROVIDER).name : state.provider;
  return { ...state, provider, stored, refused };
}

// The settings file's values for `provider`'s own settings, as one text: an answer proves
// something for these values only.
function setupOf(state, provider) {
  const { keySetting, modelSetting, addressSetting } = providerNamed(provider);
  return JSON.stringify([keySetting, modelSetting, addressSetting].map((name) => state.stored[name] ?? ''));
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
  for (const name of PROVIDER_SETTINGS) if (name in sent) refused[name] = reason;
  return { ...state, refused };
}

// What a relay answer proves: { kind: 'working' } for a reply, { kind: 'refused', reason }
// when the provider refused the request, { kind: 'no-key' } when the relay had no key, and
// null when it proves nothing about the provider (the provider unreachable, a time limit).
export function relayOutcome(body) {
  const text = body?.content?.[0]?.text;
  if (typeof text === 'string') return { kind: 'working' };
  if (body?.code === 'no-key') return { kind: 'no-key' };
  if (body?.code === 'refused') return { kind: 'refused', reason: String(body.error ?? '') };
  return null;
}

// The provider and its settings a relay request starting now is made with.
export function relayRequestFor(state) {
  const { provider } = state;
  return { provider, setup: setupOf(state, provider) };
}

// After a relay answer that proved `outcome` (see relayOutcome) for `request`.
export function afterRelayAnswer(state, request, outcome) {
  return outcome ? { ...state, outcome: { ...request, ...outcome } } : state;
}

// The status as shown: { kind: 'unsaved' | 'none' | 'unchecked' | 'working' | 'refused', text }.
export function providerStatus(state) {
  const { label, keySetting, keyRequired, addressSetting, modelSetting } = providerNamed(state.provider);
  const refusedSetting = [keySetting, modelSetting, addressSetting].find((name) => Object.hasOwn(state.refused, name));
  if (refusedSetting) {
    const what = refusedSetting === keySetting ? 'key' : 'setting';
    return { kind: 'unsaved', text: `${label} ${what} not saved: ${state.refused[refusedSetting]}` };
  }
  const { outcome } = state;
  const proved =
    outcome && outcome.provider === state.provider && outcome.setup === setupOf(state, state.provider) ? outcome.kind : null;
  if ((keyRequired && !state.stored[keySetting]) || proved === 'no-key') return { kind: 'none', text: 'No API Key' };
  if (addressSetting && !state.stored[addressSetting]) return { kind: 'none', text: 'No base URL set' };
  if (proved === 'working') return { kind: 'working', text: `${label} connected` };
  if (proved === 'refused') return { kind: 'refused', text: `${label} refused the request: ${outcome.reason}` };
  return { kind: 'unchecked', text: `${label} ${keyRequired ? 'key saved' : 'set up'}, not checked yet` };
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
