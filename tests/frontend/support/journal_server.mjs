// Runs the real quillora-server for a test: a free port on 127.0.0.1, its own temporary HOME
// (so the bootstrap file lands in a temporary support folder) and data directory.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

export const BOOK_HEADER = 'title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n';
export const MOVIE_HEADER = 'title,director,year,my_rating,date_watched,recommended_by,id,summary_path\r\n';

function requiredEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set; run the page tests through ctest`);
  return value;
}

export const PAGE_DIR = requiredEnv('QUILLORA_PAGE_DIR');
export const SERVER = requiredEnv('QUILLORA_SERVER');

export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Resolves once the server has printed its second start-up line, i.e. just before it listens.
function waitForStart(child) {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`server did not start:\n${output}`)), 10000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes('Data directory:')) {
        clearTimeout(timer);
        resolve();
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`server exited with ${code}:\n${output}`));
    });
  });
}

// Connecting succeeds once the listener is open.
async function waitUntilListening(url) {
  for (let attempt = 0; attempt < 50; attempt += 1) {
    try {
      await fetch(`${url}/api/config`);
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error(`server at ${url} never answered`);
}

// Options: `files` ({ relative path: content }) written into the data directory first;
// `webRoot`, another page folder to serve; `env`, more environment for the server;
// `dataDirMade: false` leaves the data directory unmade; `dataDirGiven: false` starts the server
// without --data-dir, on a copy of its own in `appDir`/frontend, whose default data directory
// is `appDir`/quillora_data; `bootstrap`, the bootstrap file's text, given the test's root
// folder.
export async function startJournalServer({
  files = {},
  webRoot = PAGE_DIR,
  env = {},
  dataDirMade = true,
  dataDirGiven = true,
  bootstrap,
} = {}) {
  const root = mkdtempSync(join(tmpdir(), 'quillora-page-test-'));
  const home = join(root, 'home');
  const dataDir = join(root, 'data');
  const appDir = join(root, 'app');
  const bootstrapFile = join(home, '.config', 'com.quillora.mediajournal', 'config');
  mkdirSync(home);
  if (dataDirMade) mkdirSync(dataDir);
  for (const [name, content] of Object.entries(files)) {
    mkdirSync(dirname(join(dataDir, name)), { recursive: true });
    writeFileSync(join(dataDir, name), content);
  }
  if (bootstrap !== undefined) {
    mkdirSync(dirname(bootstrapFile), { recursive: true });
    writeFileSync(bootstrapFile, bootstrap(root));
  }
  let server = SERVER;
  if (!dataDirGiven) {
    server = join(appDir, 'frontend', 'quillora-server');
    mkdirSync(dirname(server), { recursive: true });
    copyFileSync(SERVER, server);
  }

  const port = await freePort();
  const url = `http://localhost:${port}`;
  const dataArguments = dataDirGiven ? ['--data-dir', dataDir] : [];
  let child;
  const launch = async () => {
    child = spawn(server, ['--port', String(port), ...dataArguments], {
      cwd: webRoot,
      env: { ...process.env, ...env, HOME: home, XDG_CONFIG_HOME: join(home, '.config') },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    child.stderr.resume();
    await waitForStart(child);
    await waitUntilListening(url);
  };
  const kill = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGKILL');
      await exited;
    }
  };
  // A test run that dies before stop() must not leave its server listening.
  const killOnExit = () => child.kill('SIGKILL');
  process.once('exit', killOnExit);
  await launch();

  return {
    url,
    root,
    home,
    dataDir,
    appDir,
    bootstrapFile,
    readData: (name) => readFileSync(join(dataDir, name), 'utf8'),
    writeData: (name, content) => writeFileSync(join(dataDir, name), content),
    // `kill` ends the server as a crash would; `start` starts it again on the same port and data.
    kill,
    start: launch,
    async stop() {
      process.off('exit', killOnExit);
      await kill();
      rmSync(root, { recursive: true, force: true });
    },
  };
}
