// The AI providers, one entry each: how Settings offers it, the settings that configure it
// (kept in the data folder's settings file, as the keys are), and how status and failure texts
// name it. The data server's relay keeps the same names and settings in its own table.

export const PROVIDERS = [
  {
    name: 'gemini',
    option: 'Gemini Flash Lite 2.0',
    // Names the provider in the status ("Gemini connected") and in failures.
    label: 'Gemini',
    keySetting: 'GEMINI_API_KEY',
    // Who issues the key ("No Gemini API key is set").
    keyName: 'Gemini',
    keyLabel: 'Gemini API Key',
    keyPlaceholder: 'AIza...',
    keyRequired: true,
    modelSetting: 'GEMINI_MODEL',
    modelLabel: 'Gemini model',
    defaultModel: 'gemini-2.0-flash-lite',
  },
  {
    name: 'anthropic',
    option: 'Claude Sonnet',
    label: 'Claude',
    keySetting: 'ANTHROPIC_API_KEY',
    keyName: 'Anthropic',
    keyLabel: 'Anthropic API Key',
    keyPlaceholder: 'sk-ant-...',
    keyRequired: true,
    modelSetting: 'ANTHROPIC_MODEL',
    modelLabel: 'Claude model',
    defaultModel: 'claude-sonnet-4-20250514',
  },
  {
    name: 'openai',
    option: 'OpenAI-compatible (local or hosted)',
    label: 'OpenAI-compatible model',
    // The address up to the API's version: the relay adds "/chat/completions".
    addressSetting: 'OPENAI_BASE_URL',
    addressLabel: 'Base URL (up to /v1)',
    addressPlaceholder: 'http://127.0.0.1:8080/v1',
    keySetting: 'OPENAI_API_KEY',
    keyName: 'OpenAI-compatible',
    keyLabel: 'OpenAI-compatible API Key (optional)',
    keyPlaceholder: 'None for a model on this computer',
    keyRequired: false,
    modelSetting: 'OPENAI_MODEL',
    modelLabel: 'OpenAI-compatible model name',
    defaultModel: 'gpt-4o-mini',
  },
];

// The relay asks Gemini when the settings file names no provider.
export const DEFAULT_PROVIDER = 'gemini';

// The provider named `name`; as the relay does, the default for none and Anthropic for a name
// no entry has.
export function providerNamed(name) {
  if (!name) return PROVIDERS.find((provider) => provider.name === DEFAULT_PROVIDER);
  return PROVIDERS.find((provider) => provider.name === name) ?? PROVIDERS.find((p) => p.name === 'anthropic');
}

// Every setting of every provider: keys, models, addresses.
export const PROVIDER_SETTINGS = PROVIDERS.flatMap(({ keySetting, modelSetting, addressSetting }) =>
  [keySetting, modelSetting, addressSetting].filter(Boolean),
);

// Plain http:// is for a model on this computer only: 127.0.0.1, [::1] or localhost, any port.
const LOOPBACK = /^http:\/\/(127\.0\.0\.1|localhost|\[::1\])(:\d+)?([/?#]|$)/;

// Why an address typed for a provider can't be used, or '' when it can (or is still empty).
export function addressProblem(address) {
  const text = address.trim();
  if (text === '' || LOOPBACK.test(text) || /^https:\/\/[^/]/.test(text)) return '';
  return 'The address must begin with https:// (plain http:// only for http://127.0.0.1:<port> or http://localhost:<port>).';
}
