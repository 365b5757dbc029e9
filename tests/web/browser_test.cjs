// The web build in a real browser: Debian's chromium, headless, with touch at a 20:9 phone size. It loads
// the page, checks the title is drawn in the game's colours, taps through the title into Level1, holds the
// stick and jumps for a few seconds, and checks the hero moved, the audio started with the first touch, and
// nothing was logged as an error. Prints the download size, the time to the first drawn frame and Level1's
// frame time. Usage: node browser_test.cjs PAGE_DIR (playwright-core from build-web/npm on NODE_PATH).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const pageDir = path.resolve(process.argv[2] || 'build-web/game/page');
const BROWSER = '/usr/bin/chromium';
const PHONE = { width: 800, height: 360 };  // 20:9, landscape
const shots = process.env.WEB_TEST_SHOTS || '';  // a folder to keep the screenshots in, when set
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

const checks = [];
function check(name, ok, detail) {
  checks.push({ name, ok: !!ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

// Serves the page folder on a free loopback port; only files directly in it.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.basename(name));
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Shares of sampled pixels of bit Zero's cyan, bit One's magenta-red (by hue, as both are drawn shaded), and
// of pixels brighter than the navy background, from a PNG screenshot decoded in the page.
async function colourShare(page, png) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let zero = 0, one = 0, lit = 0, n = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      const r = px[i], gg = px[i + 1], b = px[i + 2];
      n++;
      if (r + gg + b > 90) lit++;
      if (b > 120 && gg > 100 && r < 0.5 * gg) zero++;
      if (r > 120 && gg < 0.4 * r && b < 0.75 * r) one++;
    }
    return { zero: zero / n, one: one / n, lit: lit / n };
  }, png.toString('base64'));
}

async function shot(page, name) {
  const png = await page.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, name + '.png'), png);
  return png;
}

// The game's log (written to the page's memory file system by --log), one "FRAME LEVEL message" a line.
const readLog = (page) => page.evaluate(() => {
  try { return FS.readFile('/tmp/run.log', { encoding: 'utf8' }); } catch (e) { return ''; }
});
// The hero's traced world positions, [frame, x, y] a row (the row being written may be cut short).
const heroTrace = (page) => page.evaluate(() => {
  let text = '';
  try { text = FS.readFile('/tmp/hero.csv', { encoding: 'utf8' }); } catch (e) { return []; }
  return text.split('\n').map((l) => l.split(',')).filter((r) => r.length >= 4 && r[3] !== '' && !isNaN(r[0]))
    .map((r) => [Number(r[0]), Number(r[2]), Number(r[3])]);
});

async function waitForLog(page, pattern, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (pattern.test(await readLog(page))) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

async function tap(page, x, y) {
  await page.touchscreen.tap(Math.round(x * PHONE.width), Math.round(y * PHONE.height));
}

// A finger down for a tenth of a second, as a thumb presses a button.
async function press(cdp, page, x, y) {
  const point = { x: x * PHONE.width, y: y * PHONE.height, id: 0 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Holds one finger for `ms` with a second one tapping at the given moments: the touch layer's stick and jump.
async function touchMoveAndJump(page, cdp, stick, jump, ms, jumpsAt) {
  const pt = (p, id) => ({ x: p[0] * PHONE.width, y: p[1] * PHONE.height, id });
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const start = pt(stick, 0);
  await send('touchStart', [start]);
  const pushed = { ...start, x: start.x + PHONE.height * 0.12 };
  await send('touchMove', [pushed]);
  const t0 = Date.now();
  for (const at of jumpsAt) {
    await page.waitForTimeout(Math.max(0, at - (Date.now() - t0)));
    await send('touchStart', [pushed, pt(jump, 1)]);
    await page.waitForTimeout(250);
    await send('touchMove', [pushed]);  // the jump finger lifts; the stick finger stays
  }
  await page.waitForTimeout(Math.max(0, ms - (Date.now() - t0)));
  await send('touchEnd', []);
}

(async () => {
  const files = fs.readdirSync(pageDir).filter((f) => f.startsWith('index.'));
  const bytes = files.reduce((n, f) => n + fs.statSync(path.join(pageDir, f)).size, 0);
  console.log(`download: ${(bytes / 1048576).toFixed(2)} MiB (${files.join(', ')})`);

  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html` +
              '?arg=--log&arg=/tmp/run.log&arg=--trace&arg=Hero:/tmp/hero.csv';
  const browser = await chromium.launch({
    executablePath: BROWSER, headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--autoplay-policy=user-gesture-required'],
  });
  const errors = [];
  try {
    const context = await browser.newContext({ viewport: PHONE, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await context.newCDPSession(page);

    const t0 = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.gatecrash && window.gatecrash.frames > 0, null, { timeout: 60000 });
    const firstFrame = await page.evaluate(() => window.gatecrash.firstFrameAt);
    check('the first frame is drawn', true, `${Math.round(firstFrame)} ms after navigation, ${Date.now() - t0} ms to the test`);

    // The splash's house advertisement, then the title (at the latest ten seconds in).
    check('the splash shows', await waitForLog(page, /Scene loaded: Splash\b/, 10));
    const titleUp = await waitForLog(page, /Scene loaded: TitleScene\b/, 15);
    check('the title scene loads after the splash', titleUp);
    await page.waitForTimeout(1000);
    const audioBefore = await page.evaluate(() => window.gatecrash.audioState());
    // The first tap dismisses the title's notice; then the title itself shows.
    await tap(page, 0.5, 0.6);
    await page.waitForTimeout(1000);
    const title = await colourShare(page, await shot(page, 'title'));
    check('the title is drawn in the game\'s colours', title.zero > 0.01 && title.one > 0.002 && title.lit > 0.05,
          `${(title.zero * 100).toFixed(1)}% bit Zero cyan, ${(title.one * 100).toFixed(1)}% bit One magenta, ` +
          `${(title.lit * 100).toFixed(1)}% lit`);

    // START sits in the middle, a little below the centre line; the title then takes a few seconds to
    // move on. Dialogs on the way (the Intro's tutorial) are read on with a tap on their box, as a
    // player would, a little over half a second apart.
    await press(cdp, page, 0.5, 0.535);
    let inLevel = await waitForLog(page, /Scene loaded: (Intro|Level1)\b/, 12) &&
                  /Scene loaded: Level1\b/.test(await readLog(page));
    const readUntil = Date.now() + 60000;
    while (!inLevel && Date.now() < readUntil) {
      await press(cdp, page, 0.5, 0.83);
      inLevel = await waitForLog(page, /Scene loaded: Level1\b/, 0.45);
    }
    check('tapping start, then reading the dialogs on, loads Level1', inLevel);
    const audioAfter = await page.evaluate(() => window.gatecrash.audioState());
    check('audio runs after the first touch', audioAfter === 'running', `${audioBefore} before it, then ${audioAfter}`);

    await page.waitForTimeout(1500);
    await page.evaluate(() => { window.gatecrash.frameTimes = []; });
    const start = (await heroTrace(page)).pop() || [0, NaN, NaN];
    await shot(page, 'level1-start');
    // The stick at the lower left, the jump button at the lower right (as the touch layer lays them out).
    await touchMoveAndJump(page, cdp, [0.115, 0.75], [0.92, 0.82], 3000, [800, 1800]);
    const moved = (await heroTrace(page)).filter((r) => r[0] > start[0]);
    const after = moved.length ? moved[moved.length - 1][1] : NaN;
    const highest = Math.max(...moved.map((r) => r[2]));
    await shot(page, 'level1-moved');
    check('the hero moves right on the touch stick', after - start[1] > 2, `x ${start[1]} -> ${after}`);
    check('the hero jumps on the jump button', highest - start[2] > 1, `y ${start[2]}, highest ${highest}`);
    const times = await page.evaluate(() => window.gatecrash.frameTimes.slice());
    times.sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / Math.max(1, times.length);
    console.log(`Level1 frame time: mean ${mean.toFixed(2)} ms, median ${times[times.length >> 1]?.toFixed(2)} ms, ` +
                `95th ${times[Math.floor(times.length * 0.95)]?.toFixed(2)} ms over ${times.length} frames`);

    // Turned to portrait, the canvas follows the page and the game draws at the new size.
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await page.waitForTimeout(700);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    const portrait = await colourShare(page, await shot(page, 'level1-portrait'));
    check('the canvas follows a turn to portrait', canvas.w === PHONE.height && canvas.h === PHONE.width &&
          canvas.cssW === PHONE.height && portrait.lit > 0.05, `${canvas.w}x${canvas.h}, ${(portrait.lit * 100).toFixed(1)}% lit`);

    // /save outlives the page: written and committed now, it is there again after a reload.
    await page.evaluate(() => new Promise((done) => {
      FS.writeFile('/save/probe.txt', 'kept');
      FS.syncfs(false, done);
    }));
    const log = await readLog(page);
    await page.reload();
    await page.waitForFunction(() => window.gatecrash && window.gatecrash.frames > 0, null, { timeout: 60000 });
    const kept = await page.evaluate(() => {
      try { return FS.readFile('/save/probe.txt', { encoding: 'utf8' }); } catch (e) { return 'missing'; }
    });
    check('the save folder is kept across a reload', kept === 'kept', kept);

    const bad = log.split('\n').filter((l) => / (ERROR|WARNING) /.test(l));
    check('the game logged no warning or error', bad.length === 0, bad.slice(0, 3).join(' | '));
  } catch (e) {
    check('the test ran to its end', false, String(e && e.message || e));
  } finally {
    await browser.close();
    server.close();
  }
  check('the console shows no error', errors.length === 0, errors.slice(0, 3).join(' | '));
  const failed = checks.filter((c) => !c.ok).length;
  console.log(`${checks.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
