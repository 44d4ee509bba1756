// The settings a page sends to its data server (POST /api/config), in the order sent. The page
// doesn't await these sends, so a test waits for the server's answers before reading the file.
import { isDeepStrictEqual } from 'node:util';

export function recordSettingsSends(page) {
  const sends = [];
  let wakeWaiter = () => {};
  page.on('request', (request) => {
    if (request.method() !== 'POST' || new URL(request.url()).pathname !== '/api/config') return;
    sends.push({ body: request.postDataJSON(), answer: request.response() });
    wakeWaiter();
  });
  // The settings file as the sends so far leave it: a later send of a setting replaces an earlier.
  const sentSettings = () => Object.assign({}, ...sends.map((send) => send.body));
  const holds = (settings) =>
    Object.entries(settings).every(([name, value]) => isDeepStrictEqual(sentSettings()[name], value));

  return {
    bodies: () => sends.map((send) => send.body),
    // Resolves once the sends so far leave each of `settings` at its value, however they were
    // grouped into requests, and the server has answered every send so far.
    async answered(settings) {
      while (!holds(settings)) await new Promise((resolve) => (wakeWaiter = resolve));
      await Promise.all(sends.map((send) => send.answer));
    },
  };
}
