// A local stand-in for the catalogues' image hosts (Open Library covers, TMDB images): it
// answers every GET with a small PNG and records the paths asked for; `hold()` keeps the
// answers back until the returned release function is called. The data server reaches it
// through QUILLORA_OPEN_LIBRARY_COVERS_BASE_URL and QUILLORA_TMDB_IMAGES_BASE_URL.
import { createServer } from 'node:http';
import { crc32, deflateSync } from 'node:zlib';

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const checksum = Buffer.alloc(4);
  checksum.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, checksum]);
}

// A PNG of one colour, `width` × `height`, in 8-bit RGB.
export function solidPng(width, height, [red, green, blue]) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [red, green, blue]).flat())]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(pixels)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The image every request gets: a cover's shape in the design's wine colour.
export const COVER_PNG = solidPng(20, 30, [0x9e, 0x6b, 0x7a]);

export async function startImageStandIn() {
  const asked = [];
  let gate = Promise.resolve();
  const server = createServer(async (request, response) => {
    asked.push(request.url);
    await gate;
    response.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': COVER_PNG.length });
    response.end(COVER_PNG);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const baseUrl = `http://127.0.0.1:${server.address().port}`;
  return {
    asked,
    hold() {
      let release;
      gate = new Promise((resolve) => (release = resolve));
      return release;
    },
    env: { QUILLORA_OPEN_LIBRARY_COVERS_BASE_URL: baseUrl, QUILLORA_TMDB_IMAGES_BASE_URL: baseUrl },
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}
