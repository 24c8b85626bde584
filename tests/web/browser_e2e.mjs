// The game in a real Chromium, headless, as a phone: touch, portrait, device
// scale 2. It loads the page, reaches the main menu, buys the first troop with a
// touch on the recruit button, merges two troops with a touch drag, checks that
// the canvas shows a picture, and that the save survives a reload and a restart
// of the browser on the same profile; that a second tab of the game waits (and
// plays on no save) until the first has closed, then starts on the first's save.
//   node tests/web/browser_e2e.mjs <build-web/web> [screenshot.png] [figures.json]
// The page runs in manual stepping: only console lines advance the game, so a
// slow software renderer plays exactly the frames a fast machine would.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';
import { playChecks } from './play_checks.mjs';
import { checkDownload } from './download_check.mjs';

const root = path.resolve(process.argv[2] || 'build-web/web');
const screenshotPath = process.argv[3] || '';
const figuresPath = process.argv[4] || '';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
function fail(why) {
  console.error('FAIL ' + why);
  process.exitCode = 1;
  throw new Error(why);
}
function check(cond, why) { if (!cond) fail(why); else console.log('ok ' + why); }

function launch(profile) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                '--autoplay-policy=user-gesture-required'];  // as a phone's browser
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
                            protocolTimeout: 600000 });
}

const PHONE = { viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false },
                userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36' };

async function phonePage(browser) {
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error' || process.env.OUTPOST_PAGE_LOG) console.log('page: ' + m.text()); });
  page.on('pageerror', (e) => console.log('page exception: ' + e.message));
  await page.emulate(PHONE);
  return page;
}

async function open(browser, url) {
  const page = await phonePage(browser);
  const navigated = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.outpostFirstFrame !== undefined || document.getElementById('message').textContent.startsWith('The game cannot'),
                             { timeout: 300000, polling: 200 });
  const started = await page.evaluate(() => window.outpostFirstFrame !== undefined);
  if (!started) fail('the page reports: ' + await page.evaluate(() => document.getElementById('message').textContent));
  return { page, navigated };
}

const run = (page, text) => page.evaluate((t) => window.outpost(t), text);

// A console `where` answer (canvas pixels, origin bottom-left) as a page point in CSS pixels.
async function pagePoint(page, target) {
  const where = (await run(page, 'where ' + target)).trim();
  const m = /^(-?\d+) (-?\d+)$/.exec(where);
  if (!m) fail(`where ${target}: ${where}`);
  return page.evaluate((x, y) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + (c.height - y) * r.height / c.height };
  }, Number(m[1]), Number(m[2]));
}

async function waitSynced(page) {
  await run(page, 'frames 2');
  await page.waitForFunction(() => Module.outpostSyncIdle() && Module.outpostSyncs > 0, { timeout: 60000, polling: 100 });
}

async function main() {
  const server = await serve(root);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost16-chromium-'));
  const url = `http://127.0.0.1:${server.address().port}/index.html?manual=1&seed=1&clock=2026-03-01T12:00:00Z`;
  const figures = {};
  let browser = await launch(profile);
  try {
    let { page, navigated } = await open(browser, url);
    check(await page.evaluate(() => !!document.getElementById('canvas').getContext('webgl2')), 'the page draws with WebGL2');
    check((await run(page, 'until state MENU timeout 120')) === '', 'the main menu shows');
    // performance.now() counts from the navigation; the menu's first frame is drawn when `until` returns.
    figures.navigationToMenuMs = Math.round(await page.evaluate(() => performance.now()));
    figures.navigationToStartMs = Math.round(await page.evaluate(() => window.outpostFirstFrame));
    figures.harnessNavigationToMenuMs = Date.now() - navigated;
    const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth]; });
    check(size[0] === 780 && size[1] === 1688, `the canvas is portrait at the device pixel ratio (${size[0]}x${size[1]})`);

    // The first recruit, by a touch on the tutorial's recruit button. After it the page's
    // sound runs (whether it was the touch that let it out cannot be told here: the
    // harness's own calls into the page count as gestures too).
    const recruit = await pagePoint(page, 'uiMenu.randomUnlockTutorial');
    await page.touchscreen.tap(recruit.x, recruit.y);
    await page.waitForFunction(() => Module.outpostAudioState() === 'running', { timeout: 10000, polling: 100 })
      .catch(() => {});
    const audioAfter = await page.evaluate(() => Module.outpostAudioState());
    check(audioAfter === 'running', `the sound runs after the first touch (${audioAfter})`);
    await run(page, 'frames 3');
    check((await run(page, 'until state NEW_TROOP timeout 10')) === '', 'a touch on the recruit button opens the new troop');
    const first = (await run(page, 'tile 0')).trim();
    check(first === '0 1 0', `the first troop, a tier-1 gunner, stands on tile 0 (${first})`);
    check((await run(page, 'get GameManager.Money')).trim() === '0', 'the troop cost the starting money');

    // A second troop of the same kind through the recruit screen, then a finger drags one onto the other.
    await run(page, 'press uiNewTroop.recruit\nuntil state MENU\nset GameManager.Money 5000\nwait 1\npress uiMenu.buyTroop\n' +
                    'until state BUY_TROOP\npress uiBuyTroop.selectTroop[0]\npress uiBuyTroop.buyTroop\nuntil state MENU\nwait 1');
    check((await run(page, 'tile 1')).trim() === first, 'a second troop of the same kind stands on tile 1');
    const from = await pagePoint(page, 'tile 1');
    const to = await pagePoint(page, 'tile 0');
    await page.touchscreen.touchStart(from.x, from.y);
    await run(page, 'frames 2');
    for (let i = 1; i <= 10; i++) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
      await run(page, 'frames 2');
    }
    await run(page, 'frames 36');
    await page.touchscreen.touchEnd();
    await run(page, 'frames 40');
    const merged = (await run(page, 'tile 0')).trim();
    check((await run(page, 'tile 1')).trim() === 'empty' && merged !== first, `the drag merged the two (tile 0: ${merged})`);

    // The page's safe-area insets reach the game: a 40 CSS px notch moves the top panel 80 pixels down.
    const settingsAt = async () => Number((await run(page, 'where uiTopPanel.settings')).trim().split(' ')[1]);
    const clearTop = await settingsAt();
    const notch = await page.addStyleTag({ content: '#safe-probe { padding: 40px 0 0 0 !important; }' });
    await run(page, 'frames 5');
    const underNotch = await settingsAt();
    await notch.evaluate((e) => e.remove());
    await run(page, 'frames 5');
    check(Math.abs(clearTop - underNotch - 80) <= 2 && await settingsAt() === clearTop,
          `the top panel keeps clear of the safe-area inset (${clearTop} -> ${underNotch})`);

    // Only the first finger is the pointer: a second one on the troops button does nothing.
    const troops = await pagePoint(page, 'uiMenu.buyTroop');
    const cdp = await page.createCDPSession();
    const resting = { x: Math.round(troops.x), y: 200, id: 1 };
    const second = { x: Math.round(troops.x), y: Math.round(troops.y), id: 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [resting] });
    await run(page, 'frames 2');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [resting, second] });
    await run(page, 'frames 2');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [resting] });
    await run(page, 'frames 2');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await run(page, 'frames 30');
    check((await run(page, 'get UIManager.currState')).trim() === 'MENU', 'a second finger is not the pointer');
    // The same button under the first finger opens the recruit screen, so the check above means something.
    await page.touchscreen.tap(troops.x, troops.y);
    await run(page, 'frames 3');
    check((await run(page, 'until state BUY_TROOP timeout 5')) === '', 'the first finger on it opens the recruit screen');
    const closed = await run(page, 'press uiBuyTroop.close\nuntil state MENU timeout 5\nwait 1\nget UIManager.currState');
    check(closed.trim() === 'ok\nMENU', `its close button brings the menu back (${closed.trim()})`);

    // The browser's back and the Escape key are the game's back key: the leave dialog opens and closes.
    await page.evaluate(() => history.back());
    await run(page, 'frames 5');
    check((await run(page, 'until state LEAVE timeout 5')) === '', "the browser's back opens the leave dialog");
    await run(page, 'frames 30');
    await page.keyboard.press('Escape');
    await run(page, 'frames 5');
    check((await run(page, 'until state MENU timeout 5')) === '', 'Escape closes it again');
    await run(page, 'frames 60');

    // The picture: the canvas holds more than one colour, and the page screenshot is kept.
    const colours = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const probe = document.createElement('canvas');
      probe.width = 64;
      probe.height = 128;
      const g = probe.getContext('2d');
      g.drawImage(c, 0, 0, 64, 128);
      const d = g.getImageData(0, 0, 64, 128).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      return seen.size;
    });
    if (screenshotPath) await page.screenshot({ path: screenshotPath });
    check(colours > 20, `the screenshot is not blank (${colours} colours)`);

    // The save: after the sync completes, a reload and a new browser on the profile see it.
    // A merge writes the board without a flush of its own; the page being hidden (the
    // player switches away) flushes the store and syncs it.
    let money = (await run(page, 'get GameManager.Money')).trim();
    const syncsBefore = await page.evaluate(() => Module.outpostSyncs);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction((n) => document.visibilityState === 'hidden' && Module.outpostSyncIdle() && Module.outpostSyncs > n,
                               { timeout: 60000, polling: 100 }, syncsBefore);
    await other.close();
    await page.bringToFront();
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    await run(page, 'until state MENU timeout 120');
    // Whether the reloaded page found the old one's save lock still held for a moment (it then waits for it).
    figures.reloadWaitedForLock = await page.evaluate(() => window.outpostWaitingForLock === false);
    const reloaded = [(await run(page, 'tile 0')).trim(), (await run(page, 'get GameManager.Money')).trim()];
    check(reloaded[0] === merged && reloaded[1] === money, `the save is kept after a reload (${reloaded} against ${merged},${money})`);
    await waitSynced(page);

    // A second tab on the same profile takes no part: it says why, loads no game (so it
    // neither reads nor writes the save), and the first plays on.
    const secondTab = await phonePage(browser);
    await secondTab.goto(url, { waitUntil: 'load' });
    await secondTab.waitForFunction(() => window.outpostWaitingForLock || window.outpostFirstFrame !== undefined,
                               { timeout: 300000, polling: 100 });
    const secondState = () => secondTab.evaluate(() => {
      const c = document.getElementById('canvas');
      return { text: document.getElementById('message').textContent, shown: !document.getElementById('overlay').classList.contains('hidden'),
               module: typeof Module !== 'undefined', started: window.outpostFirstFrame !== undefined,
               canvas: c.width + 'x' + c.height, console: window.outpost('get GameManager.Money').trim() };
    });
    let waiting = await secondState();
    check(waiting.shown && waiting.text.startsWith('Outpost 16 is already open in another tab or window.'),
          `a second tab says the game is open in another (${JSON.stringify(waiting.text)})`);
    check(!waiting.module && !waiting.started && waiting.canvas === '300x150' &&
          waiting.console === 'error: the game is open in another tab or window',
          `the second tab loads no game and its console is not reached (${JSON.stringify(waiting)})`);
    // The first plays on: a recruit, flushed and copied to IndexedDB as when it is hidden.
    await page.bringToFront();
    await run(page, 'set GameManager.Money 5000\nwait 1\npress uiMenu.buyTroop\nuntil state BUY_TROOP\n' +
                    'press uiBuyTroop.selectTroop[0]\npress uiBuyTroop.buyTroop\nuntil state MENU\nwait 1');
    const syncsBeforeClose = await page.evaluate(() => Module.outpostSyncs);
    await page.evaluate(() => Module._outpost_page_hidden());
    await page.waitForFunction((n) => Module.outpostSyncIdle() && Module.outpostSyncs > n, { timeout: 60000, polling: 100 }, syncsBeforeClose);
    const left = [(await run(page, 'tile 0')).trim(), (await run(page, 'tile 1')).trim(), (await run(page, 'get GameManager.Money')).trim()];
    check(left[0] === merged && left[1] !== 'empty', `the first tab plays on with its save (${left})`);
    waiting = await secondState();
    check(!waiting.module && waiting.shown, 'the second tab still waits while the first plays');
    // Once the first is closed, the second starts by itself on the save the first left.
    await page.close();
    await secondTab.bringToFront();
    await secondTab.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    page = secondTab;
    await run(page, 'until state MENU timeout 120');
    const taken = [(await run(page, 'tile 0')).trim(), (await run(page, 'tile 1')).trim(), (await run(page, 'get GameManager.Money')).trim()];
    check(taken.join() === left.join(), `after the first tab closed the second starts on its save (${taken} against ${left})`);
    money = left[2];
    await waitSynced(page);
    await browser.close();

    browser = await launch(profile);
    // This time the console script comes in the address; its output reaches the page.
    const script = encodeURIComponent('until state MENU timeout 120\necho from the address\ntile 0');
    ({ page } = await open(browser, url + '&script=' + script));
    await page.waitForFunction(() => (window.outpostOutput || []).length >= 2, { timeout: 120000, polling: 100 });
    const printed = (await page.evaluate(() => window.outpostOutput.join(''))).trim();
    check(printed === 'from the address\n' + merged, `a script in the address runs in the page (${JSON.stringify(printed)})`);
    const reopened = [(await run(page, 'tile 0')).trim(), (await run(page, 'get GameManager.Money')).trim()];
    check(reopened[0] === merged && reopened[1] === money,
          `the save is kept after the browser closed and opened again (${reopened} against ${merged},${money})`);
    // Once loaded, the service worker has the page: it starts with the network gone.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 60000, polling: 200 })
      .catch(() => fail('no service worker controls the page'));
    // Without WebGL2 the page says so instead of starting.
    const plain = await browser.newPage();
    await plain.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };
    });
    await plain.goto(url, { waitUntil: 'load' });
    const said = await plain.evaluate(() => document.getElementById('message').textContent);
    check(said.includes('WebGL2') && await plain.evaluate(() => typeof Module === 'undefined'), 'without WebGL2 the page says so');
    await plain.close();

    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    check((await run(page, 'until state MENU timeout 120')) === '', 'the page starts offline');

    // Sound reaches the page's Web Audio: a button's click, then the round's looping music.
    const play = await pagePoint(page, 'uiMenu.play');
    await page.touchscreen.tap(play.x, play.y);
    await run(page, 'frames 2');
    const click = await page.evaluate(() => Module.outpostAudioPlaying());
    await run(page, 'until state INGAME timeout 20\nframes 30');
    const round = await page.evaluate(() => Module.outpostAudioPlaying());
    check(click.playing >= 1 && round.looping >= 1, `effects and the looping music play (${JSON.stringify(click)}, ${JSON.stringify(round)})`);
    check((await run(page, 'sounds')).includes('MUSIC START'), 'the game asked for the music');

    // A browser without Web Locks starts the game as before (with no guard against a second tab).
    const unlocked = await phonePage(browser);
    await unlocked.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
    await unlocked.goto(url, { waitUntil: 'load' });
    await unlocked.waitForFunction(() => window.outpostFirstFrame !== undefined || window.outpostWaitingForLock,
                                   { timeout: 300000, polling: 200 });
    check(await unlocked.evaluate(() => window.outpostFirstFrame !== undefined), 'without Web Locks the page starts as before');
    await unlocked.close();

    await playChecks({ launch, phonePage, open, run, pagePoint, check, url });
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  await checkDownload({ root, url: 'index.html?manual=1&seed=1&clock=2026-03-01T12:00:00Z', launch, phonePage, check, figures });
  if (figuresPath) fs.writeFileSync(figuresPath, JSON.stringify(figures, null, 2) + '\n');
  console.log(JSON.stringify(figures));
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exitCode = 1;
});
