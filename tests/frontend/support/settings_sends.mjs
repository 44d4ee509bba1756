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
  const wasSent = (body) => sends.some((send) => isDeepStrictEqual(send.body, body));

  return {
    bodies: () => sends.map((send) => send.body),
    // Resolves once each of `bodies` has been sent and the server has answered every send so far.
    async answered(...bodies) {
      while (!bodies.every(wasSent)) await new Promise((resolve) => (wakeWaiter = resolve));
      await Promise.all(sends.map((send) => send.answer));
    },
  };
}
