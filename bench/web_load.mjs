// How heavy and how quick the browser game is to start: the bytes its files take over the wire
// (gzip -9 and brotli, as a server would send them), and in headless Chromium on an emulated
// phone the time to the first frame and to the first frame of the start menu (median of 5 loads,
// each in a fresh browser, so nothing comes from a cache).
//
//   node bench/web_load.mjs build/web/site
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { ConsoleLog, findChromium, kPhone, launch, loadPuppeteer, serve, skip } from '../tests/web/browser.mjs';

const kLoads = 5;
const kFiles = ['yulebox.wasm', 'yulebox.js', 'yulebox.data', 'index.html', 'page.js'];

const site = process.argv[2];
if (!site) {
  console.error('usage: node bench/web_load.mjs SITE_FOLDER');
  process.exit(2);
}

function kilobytes(bytes) {
  return `${(bytes / 1024).toFixed(0)} KiB`;
}

function payload() {
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const file of kFiles) {
    const bytes = fs.readFileSync(path.join(site, file));
    const sizes = {
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }).length,
    };
    for (const key of Object.keys(total)) total[key] += sizes[key];
    console.log(`${file.padEnd(14)} ${kilobytes(sizes.raw).padStart(10)} raw ${kilobytes(sizes.gzip).padStart(10)} gzip -9 ` +
      `${kilobytes(sizes.brotli).padStart(10)} brotli`);
  }
  console.log(`${'all'.padEnd(14)} ${kilobytes(total.raw).padStart(10)} raw ${kilobytes(total.gzip).padStart(10)} gzip -9 ` +
    `${kilobytes(total.brotli).padStart(10)} brotli`);
}

// One cold load: milliseconds from the navigation to the first frame (the page's own clock) and
// to the start menu's first frame (when its log line arrives here).
async function load(puppeteer, chromium, url) {
  const browser = await launch(puppeteer, chromium);
  try {
    const page = await browser.newPage();
    await page.emulate(kPhone);
    const log = new ConsoleLog(page);
    const start = Date.now();
    await page.goto(url);
    const first = Number((await log.waitFor(/^page: first frame after (\d+) ms/, { timeout: 60000 }))[1]);
    await log.waitFor(/ scene menu_start/, { timeout: 60000 });
    return { first, menu: Date.now() - start };
  } finally {
    await browser.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

payload();
const puppeteer = await loadPuppeteer();
if (!puppeteer) skip('puppeteer-core is not installed; run `npm ci` in the checkout');
const chromium = findChromium();
if (!chromium) skip('no chromium on PATH and YULEBOX_CHROMIUM is not set');
const server = await serve(site);
try {
  const runs = [];
  for (let i = 0; i < kLoads; ++i) {
    const run = await load(puppeteer, chromium, server.url + '?clock=2026-12-10T08:00:00Z');
    console.log(`load ${i + 1}: first frame ${run.first} ms, start menu ${run.menu} ms`);
    runs.push(run);
  }
  console.log(`median of ${kLoads}: first frame ${median(runs.map((r) => r.first))} ms, ` +
    `start menu ${median(runs.map((r) => r.menu))} ms`);
} finally {
  server.stop();
}
