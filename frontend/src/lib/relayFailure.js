// What the user is told when the AI relay gives no reply: the relay's own reason (its answer's
// `error` text), said with what the user can do about it.

export const KEY_MISSING = /^No (Gemini|Anthropic) API key configured$/;
export const PROVIDER_ERROR = /^(Gemini|Anthropic) error (\d{3}) - (.*)$/s;
const KEY_REFUSED = /api[ _-]?key/i;
const IN_SETTINGS = 'in Settings, under AI Provider';

// The relay's `error` text as the user reads it.
export function relayFailureText(error) {
  const missing = KEY_MISSING.exec(error);
  if (missing) return `No ${missing[1]} API key is set. Add one ${IN_SETTINGS}.`;
  const refused = PROVIDER_ERROR.exec(error);
  if (refused) {
    const [, provider, status, detail] = refused;
    if (status === '401' || status === '403' || KEY_REFUSED.test(detail)) {
      return `${provider} did not accept the API key (${detail}). Check the key ${IN_SETTINGS}.`;
    }
    if (status === '429') return `${provider} is busy or the key's quota is used up (${detail}). Try again later.`;
    return `${provider} could not answer (${status}: ${detail}). Try again later.`;
  }
  if (error.startsWith('cannot reach the AI provider') || error.startsWith('the AI provider did not answer')) {
    return `The AI provider could not be reached: ${error}. Check the internet connection and try again.`;
  }
  return `The AI companion could not answer: ${error}`;
}

// When the page's own data server, which relays the request, gave no answer at all.
export function serverSilentText(message) {
  return `Quillora's data server did not answer (${message}). Restart Quillora if this keeps happening.`;
}
