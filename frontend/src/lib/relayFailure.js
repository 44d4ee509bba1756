// What the user is told when the AI relay gives no reply, worded from the failure's code (the
// relay's answer: { error, code, provider, status }), with the provider's own message and what
// the user can do about it.
import { providerNamed } from './providers.js';

const IN_SETTINGS = 'in Settings, under AI Provider';

const BY_CODE = {
  'no-key': (name) => `No ${name} API key is set. Add one ${IN_SETTINGS}.`,
  'bad-address': (name, error) => `${name} can't be asked: ${error}. Set its base URL ${IN_SETTINGS}.`,
  refused: (name, error, status) => {
    if (status === 401 || status === 403) return `${name} did not accept the API key (${error}). Check the key ${IN_SETTINGS}.`;
    if (status === 429) return `${name} is busy or the key's quota is used up (${error}). Try again later.`;
    return `${name} refused the request (${status ? `${status}: ` : ''}${error}). Check the key and model ${IN_SETTINGS}, or try again later.`;
  },
  unreachable: (name, error) =>
    `${name} could not be reached (${error}). Check the internet connection, or that the model's server is running, and try again.`,
  timeout: (name, error) => `${name} did not answer in time (${error}). Try again later.`,
  unreadable: (name, error) => `${name} answered something the page can't read (${error}). Try again.`,
};


// The relay's failure answer (or { error } alone, for a failure without a code) as the user
// reads it.
export function relayFailureText(failure) {
  const { error = '', code, status } = failure ?? {};
  const wording = BY_CODE[code];
  if (!wording) return `The AI companion could not answer: ${error}`;
  const provider = providerNamed(failure.provider);
  return wording(code === 'no-key' ? provider.keyName : provider.label, error, status);
}

// The relay's failure in an answer that is not a success: its body when that is one, else
// { error } with the status.
export async function relayFailureOf(answer) {
  try {
    const body = await answer.json();
    if (body && typeof body.error === 'string') return body;
  } catch {
    // A body that isn't JSON says nothing more than the status.
  }
  return { error: `status ${answer.status}` };
}

// When the page's own data server, which relays the request, gave no answer at all.
export function serverSilentText(message) {
  return `Quillora's data server did not answer (${message}). Restart Quillora if this keeps happening.`;
}
