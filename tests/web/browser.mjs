// What the browser test and the load benchmark share: the page served from a build, headless
// Chromium emulating a touch phone, and the game's console log to wait on.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kSkipped = 77;

export function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(kSkipped);
}

const kServer = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'serve.py');

// Chromium from YULEBOX_CHROMIUM, else the first of its usual names on PATH.
export function findChromium() {
  if (process.env.YULEBOX_CHROMIUM) return process.env.YULEBOX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not in this folder
      }
    }
  }
  return null;
}

export async function loadPuppeteer() {
  try {
    return (await import('puppeteer-core')).default;
  } catch {
    return null;
  }
}

// The site folder on 127.0.0.1 at a free port; resolves to { url, stop() }.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [kServer, site], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the page server stopped (status ${code})`)));
    server.stdout.once('data', (chunk) => resolve({ url: String(chunk).trim(), stop: () => server.kill() }));
  });
}

// Headless Chromium, software-rendered, kept off the network it would reach for by itself.
export async function launch(puppeteer, chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'yulebox-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A phone held upright: 360 x 640 CSS pixels at 3 device pixels each, touch only.
export const kPhone = {
  viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/126.0 Mobile Safari/537.36',
};

// Every console line of a page, with waits for the next line that matches.
export class ConsoleLog {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.add(`pageerror: ${error.message}`));
  }

  add(line) {
    this.lines.push(line);
    if (process.env.YULEBOX_WEB_LOG) console.log(`  | ${line}`);
    this.waiters = this.waiters.filter((w) => !w.test(line));
  }

  // A mark for waitFor: only lines after it count.
  mark() {
    return this.lines.length;
  }

  // The first line from `since` on that matches, as its regular expression match.
  waitFor(pattern, { since = 0, timeout = 30000 } = {}) {
    for (const line of this.lines.slice(since)) {
      const found = pattern.exec(line);
      if (found) return Promise.resolve(found);
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no console line like ${pattern} within ${timeout / 1000} s; the last ones:\n` +
          this.lines.slice(-15).join('\n')));
      }, timeout);
      const waiter = {
        test: (line) => {
          const found = pattern.exec(line);
          if (!found) return false;
          clearTimeout(timer);
          resolve(found);
          return true;
        },
      };
      this.waiters.push(waiter);
    });
  }
}

// A tap at a share of the screen's width and height, from its top left.
export async function tapAt(page, [x, y]) {
  await page.touchscreen.tap(x * kPhone.viewport.width, y * kPhone.viewport.height);
}
