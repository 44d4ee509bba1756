// A page folder for the component harness: the built style sheet and fonts, and the harness
// compiled like the page.
import { cpSync, mkdtempSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as esbuild from 'esbuild';
import { PAGE_DIR } from './journal_server.mjs';

const HARNESS_HTML = `<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="UTF-8" />
    <link rel="stylesheet" href="quillora.css" />
  </head>
  <body>
    <div id="root"></div>
    <script src="harness.js"></script>
  </body>
</html>
`;

export async function buildHarnessRoot() {
  const root = mkdtempSync(join(tmpdir(), 'quillora-harness-'));
  cpSync(join(PAGE_DIR, 'quillora.css'), join(root, 'quillora.css'));
  cpSync(join(PAGE_DIR, 'fonts'), join(root, 'fonts'), { recursive: true });
  await esbuild.build({
    entryPoints: [new URL('../e2e/harness/harness.jsx', import.meta.url).pathname],
    bundle: true,
    outfile: join(root, 'harness.js'),
    jsx: 'automatic',
    define: { 'process.env.NODE_ENV': '"production"' },
    logLevel: 'warning',
  });
  writeFileSync(join(root, 'index.html'), HARNESS_HTML);
  // The data server serves only the files this list names.
  const fonts = readdirSync(join(root, 'fonts')).map((file) => `fonts/${file}`);
  writeFileSync(join(root, 'page-files.txt'), ['index.html', 'harness.js', 'quillora.css', ...fonts].join('\n'));
  return root;
}
