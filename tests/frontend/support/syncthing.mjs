// Two real Syncthing instances that share one folder between two data folders, on the loopback
// interface only: no global or local discovery, relays, NAT traversal, usage or crash
// reporting, upgrades or browser. Each instance gets a home of its own, written before it
// starts (so nothing is ever announced), and is driven through its REST API.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { freePort } from './journal_server.mjs';

const SYNCTHING = process.env.QUILLORA_SYNCTHING ?? 'syncthing';
export const FOLDER_ID = 'quillora-journal';
const API_KEY = 'quillora-test-api-key';

const escapeXml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');

// Syncthing fills every setting a configuration leaves out with its default; those that would
// reach outside the machine are turned off here.
function configXml({ self, other, folderPath, guiPort }) {
  const device = ({ id, name, port }) =>
    `<device id="${id}" name="${name}" compression="metadata"><address>tcp://127.0.0.1:${port}</address></device>`;
  return `<configuration version="36">
  <folder id="${FOLDER_ID}" label="Quillora" path="${escapeXml(folderPath)}" type="sendreceive"
          rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1">
    <device id="${self.id}"></device>
    <device id="${other.id}"></device>
    <maxConflicts>10</maxConflicts>
  </folder>
  ${device(self)}
  ${device(other)}
  <gui enabled="true" tls="false"><address>127.0.0.1:${guiPort}</address><apikey>${API_KEY}</apikey></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:${self.port}</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <urAccepted>-1</urAccepted>
    <crashReportingEnabled>false</crashReportingEnabled>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <startBrowser>false</startBrowser>
    <reconnectionIntervalS>1</reconnectionIntervalS>
    <progressUpdateIntervalS>-1</progressUpdateIntervalS>
  </options>
</configuration>
`;
}

function generateIdentity(home, name) {
  execFileSync(SYNCTHING, ['generate', `--home=${home}`, '--no-default-folder'], { stdio: 'ignore' });
  const id = execFileSync(SYNCTHING, ['serve', `--home=${home}`, '--device-id'], { encoding: 'utf8' }).trim();
  return { id, name };
}

async function waitFor(description, check, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  while (Date.now() < deadline) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${description} within ${timeoutMs} ms${lastError ? `: ${lastError.message}` : ''}`);
}

// One running instance: its REST API, the device it is and the folder it shares.
class SyncthingInstance {
  constructor({ identity, guiPort, child, output }) {
    this.id = identity.id;
    this.name = identity.name;
    this.url = `http://127.0.0.1:${guiPort}`;
    this.child = child;
    this.output = output;
  }

  async request(method, path, body) {
    const response = await fetch(`${this.url}${path}`, {
      method,
      headers: { 'X-API-Key': API_KEY, ...(body && { 'Content-Type': 'application/json' }) },
      body: body && JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${this.name}: ${method} ${path} answered ${response.status}: ${await response.text()}`);
    const text = await response.text();
    return text ? JSON.parse(text) : null;
  }

  waitUntilUp() {
    return waitFor(`Syncthing ${this.name} did not answer`, () => this.request('GET', '/rest/system/ping'), 20000);
  }

  async isConnectedTo(other) {
    const { connections } = await this.request('GET', '/rest/system/connections');
    return connections[other.id]?.connected === true;
  }

  // A paused folder neither sends nor takes changes, as on a train without a network; the link
  // itself stays up, so resuming syncs at once.
  setFolderPaused(paused) {
    return this.request('PATCH', `/rest/config/folders/${FOLDER_ID}`, { paused });
  }

  // Scans at once rather than after the watcher's delay.
  scan() {
    return this.request('POST', `/rest/db/scan?folder=${FOLDER_ID}`);
  }

  // Whether the folder is idle with nothing left to fetch and the other device holds all of it.
  async isInSyncWith(other) {
    const status = await this.request('GET', `/rest/db/status?folder=${FOLDER_ID}`);
    if (status.state !== 'idle' || status.needTotalItems > 0) return false;
    const completion = await this.request('GET', `/rest/db/completion?folder=${FOLDER_ID}&device=${other.id}`);
    return completion.completion === 100 && completion.needItems === 0 && completion.needDeletes === 0;
  }
}

async function startInstance({ home, identity, other, folderPath }) {
  const guiPort = await freePort();
  mkdirSync(join(folderPath, '.stfolder'), { recursive: true });
  writeFileSync(join(home, 'config.xml'), configXml({ self: identity, other, folderPath, guiPort }));
  const child = spawn(SYNCTHING, ['serve', `--home=${home}`, '--no-browser', '--no-restart', '--no-upgrade'], {
    env: { ...process.env, HOME: home, STNOUPGRADE: '1', STNODEFAULTFOLDER: '1', STNORESTART: '1' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const output = [];
  child.stdout.on('data', (chunk) => output.push(chunk));
  child.stderr.on('data', (chunk) => output.push(chunk));
  const instance = new SyncthingInstance({ identity, guiPort, child, output });
  await instance.waitUntilUp();
  return instance;
}

// Starts two instances, `a` sharing `folderA` and `b` sharing `folderB`, and resolves once they
// are connected. `stop()` ends both and removes their homes (not the shared folders).
export async function startSyncthingPair({ folderA, folderB }) {
  const root = mkdtempSync(join(tmpdir(), 'quillora-syncthing-'));
  const homes = { a: join(root, 'a'), b: join(root, 'b') };
  const identityA = { ...generateIdentity(homes.a, 'computer-a'), port: await freePort() };
  const identityB = { ...generateIdentity(homes.b, 'computer-b'), port: await freePort() };
  const instances = [];
  const stop = async () => {
    for (const instance of instances) {
      if (instance.child.exitCode === null) {
        const exited = new Promise((resolve) => instance.child.once('exit', resolve));
        instance.child.kill('SIGTERM');
        await exited;
      }
    }
    rmSync(root, { recursive: true, force: true });
  };
  process.once('exit', () => instances.forEach((instance) => instance.child.kill('SIGKILL')));
  try {
    instances.push(await startInstance({ home: homes.a, identity: identityA, other: identityB, folderPath: folderA }));
    instances.push(await startInstance({ home: homes.b, identity: identityB, other: identityA, folderPath: folderB }));
    const [a, b] = instances;
    await waitFor('the two Syncthing instances did not connect', () => a.isConnectedTo(b), 30000);
    return { a, b, stop, waitFor };
  } catch (error) {
    const log = instances.map((instance) => `${instance.name}:\n${Buffer.concat(instance.output).toString()}`).join('\n');
    await stop();
    throw new Error(`${error.message}\n${log}`);
  }
}

export { waitFor };
