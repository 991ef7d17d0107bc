// The browser game on an emulated touch phone in headless Chromium, as a player would go: the
// start menu, the calendar, door 1, a round of Whack the Elves with a few taps, its finish, then a
// reload that still knows the best, a reload offline from the page's own copy, and the page in
// German. Every step leaves a screenshot in the output folder. The game's console log (the round
// watcher's lines, the page's own) says what happened.
//
//   node browser_test.mjs SITE_FOLDER OUTPUT_FOLDER
//
// Exits 77 (skipped) when puppeteer-core or chromium is missing.
import path from 'node:path';
import fs from 'node:fs';
import { ConsoleLog, findChromium, kPhone, launch, loadPuppeteer, serve, skip, tapAt } from './browser.mjs';

// Where things show on the 360 x 640 screen, as shares of its width and height from the top left.
const kCalendarButton = [0.5, 0.5];
const kDoor1 = [0.1, 0.356];
const kStartButton = [0.652, 0.721];
const kContinueButton = [0.5, 0.592];
// Whack's nine holes, row by row.
const kFields = [0.385, 0.546, 0.704].flatMap((y) => [0.18, 0.5, 0.82].map((x) => [x, y]));

// The morning of 10 December: door 1 is open.
const kQuery = '?clock=2026-12-10T08:00:00Z&seed=7';

// The game draws every pixel of the screen it has.
async function expectCanvas(page, { width, height, deviceScaleFactor }) {
  const want = [width * deviceScaleFactor, height * deviceScaleFactor];
  await page.waitForFunction((w, h) => {
    const canvas = document.getElementById('canvas');
    return canvas.width === w && canvas.height === h;
  }, { timeout: 5000 }, ...want).catch(async () => {
    const has = await page.$eval('#canvas', (c) => `${c.width} x ${c.height}`);
    throw new Error(`the canvas draws ${has} pixels, not the screen's ${want.join(' x ')}`);
  });
}

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node browser_test.mjs SITE_FOLDER OUTPUT_FOLDER');
  process.exit(2);
}
const puppeteer = await loadPuppeteer();
if (!puppeteer) skip('puppeteer-core is not installed; run `npm ci` in the checkout');
const chromium = findChromium();
if (!chromium) skip('no chromium on PATH (apt-get install chromium) and YULEBOX_CHROMIUM is not set');
fs.mkdirSync(out, { recursive: true });

const server = await serve(site);
const browser = await launch(puppeteer, chromium);
let failed = false;
let page;
try {
  page = await browser.newPage();
  await page.emulate(kPhone);
  const log = new ConsoleLog(page);
  let step = 0;
  const shot = async (name) => {
    const file = path.join(out, `web-${String(++step).padStart(2, '0')}-${name}.png`);
    await page.screenshot({ path: file });
    console.log(`screenshot ${file}`);
  };
  // As a player does: tap, and tap again when nothing happened for a moment (a screen that is
  // still fading in takes no taps).
  const tapUntil = async (point, pattern, timeout = 20000) => {
    const since = log.mark();
    const seen = log.waitFor(pattern, { since, timeout });
    let done = false;
    seen.then(() => (done = true), () => (done = true));
    while (!done) {
      await tapAt(page, point);
      await Promise.race([seen.catch(() => {}), new Promise((resolve) => setTimeout(resolve, 1500))]);
    }
    return seen;
  };
  const settle = () => new Promise((resolve) => setTimeout(resolve, 1500));
  const openDoor1 = async () => {
    await tapUntil(kCalendarButton, / scene menu_levels/);
    await settle();
    await shot('calendar');
    return tapUntil(kDoor1, / scene game_whack(?:: stored Whack best (\d+))?/);
  };

  await page.goto(server.url + kQuery);
  await log.waitFor(/^page: first frame/, { timeout: 60000 });
  await log.waitFor(/ scene menu_start/);
  await expectCanvas(page, kPhone.viewport);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  await settle();
  await shot('start-menu');

  await openDoor1();
  // The first touches let the sound start.
  const audio = await page.evaluate(() => window.Module.SDL2?.audioContext?.state);
  if (audio !== 'running') throw new Error(`after the first taps the sound is ${audio}`);
  // A phone's motion sensor reaches the game (held upright); a fault in the way there is a page error.
  await page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion',
    { accelerationIncludingGravity: { x: 0, y: 9.81, z: 0 } })));
  await log.waitFor(/ game mode \w+ for Whack/);
  await settle();
  await shot('whack-start-panel');
  let since = log.mark();
  await tapUntil(kStartButton, / Whack: Running/);

  // Taps across the fields until an elf is hit, at most for ten seconds.
  const hit = log.waitFor(/ Whack: score [1-9]\d*/, { since, timeout: 10000 });
  let scored = false;
  hit.then(() => (scored = true), () => {});
  for (let i = 0; !scored && i < 200; ++i) await tapAt(page, kFields[i % kFields.length]);
  // An elf is worth 10 and an empty hole costs 1: a touch also counted as a mouse press would
  // press the emptied hole again and show 9.
  const firstScore = Number((await hit)[0].split(' ').pop());
  if (firstScore % 10 !== 0) throw new Error(`the first hit scored ${firstScore}: a tap counted twice?`);
  const timeBefore = Number((await log.waitFor(/ Whack: time (\d+)/, { since }))[1]);
  const timeLater = Number((await log.waitFor(/ Whack: time (\d+)/, { since: log.mark(), timeout: 15000 }))[1]);
  if (!(timeLater < timeBefore)) throw new Error(`the timer went from ${timeBefore} to ${timeLater}`);
  await shot('whack-playing');

  // 45 s of game time; more on a machine too busy to keep up with the frames.
  const finish = await log.waitFor(/ Whack: finished with (\d+)/, { since, timeout: 150000 });
  const best = Number(finish[1]);
  await settle();
  await shot('whack-finished');
  since = log.mark();
  await settle();
  await tapUntil(kContinueButton, new RegExp(` scene menu_leaderboard: stored Whack best ${best}\\b`));
  await log.waitFor(/^page: saves written/, { since });
  await settle();
  await shot('leaderboard');

  since = log.mark();
  await page.reload();
  await log.waitFor(/ scene menu_start/, { since, timeout: 60000 });
  await settle();
  const again = await openDoor1();
  if (Number(again[1]) !== best) throw new Error(`after the reload the stored best is ${again[1]}, not ${best}`);
  await settle();
  await shot('best-after-reload');

  // The phone turned on its side: the game fills the wide screen.
  const landscape = { ...kPhone.viewport, width: kPhone.viewport.height, height: kPhone.viewport.width };
  await page.setViewport(landscape);
  await expectCanvas(page, landscape);
  await settle();
  await shot('best-after-reload-landscape');
  await page.setViewport(kPhone.viewport);

  since = log.mark();
  await page.setOfflineMode(true);
  await page.reload();
  await log.waitFor(/ scene menu_start/, { since, timeout: 60000 });
  await settle();
  await shot('offline-start-menu');

  // The page's own lines are in the language the game starts in.
  await page.setOfflineMode(false);
  since = log.mark();
  await page.goto(server.url + kQuery + '&lang=de');
  await log.waitFor(/ scene menu_start/, { since, timeout: 60000 });
  const [lang, loading] = await page.evaluate(() =>
    [document.documentElement.lang, document.getElementById('status').textContent]);
  if (lang !== 'de' || loading !== 'Der Kalender wird geladen\u2026')
    throw new Error(`with ?lang=de the page is "${lang}" and says "${loading}"`);
  await settle();
  await shot('start-menu-german');
  const errors = log.lines.filter((line) => /^error: |pageerror/.test(line));
  if (errors.length) throw new Error(`the game logged errors:\n${errors.join('\n')}`);
  console.log(`passed: a round scored ${best}, kept after a reload, the game starts offline, and in German`);
} catch (error) {
  failed = true;
  console.error(`FAILED: ${error.message}`);
  if (page) await page.screenshot({ path: path.join(out, 'web-failed.png') }).catch(() => {});
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed ? 1 : 0);
