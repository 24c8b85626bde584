// The page's own play checks, each on a fresh profile of its own (the save lock lets
// one page of a profile play at a time): the nuke's video card by touch, storage the
// browser blocks and a quota too small for the save, the card a phone held sideways
// shows, the closed screen after a quit, and a save exported from one browser
// profile and imported into another.
//   await playChecks(tools)  (called by browser_e2e.mjs, which passes its helpers)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export async function playChecks({ launch, phonePage, open, run, pagePoint, check, url }) {
  const profiles = [];
  const fresh = () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost16-play-'));
    profiles.push(dir);
    return dir;
  };
  const tap = async (page, target) => {
    const at = await pagePoint(page, target);
    await page.touchscreen.tap(at.x, at.y);
    await run(page, 'frames 3');
  };
  const text = (page, id) => page.evaluate((i) => { const e = document.getElementById(i); return e ? e.textContent : ''; }, id);
  const shown = (page, id) => page.evaluate((i) => !document.getElementById(i).classList.contains('hidden'), id);
  // Past the tutorial, which covers the rest of the menu.
  const FIRST_RECRUIT = 'until state MENU timeout 120\npress uiMenu.randomUnlockTutorial\nuntil state NEW_TROOP\n' +
                        'press uiNewTroop.recruit\nuntil state MENU\nwait 1';
  let browser = null;
  try {
    browser = await launch(fresh());
    await nukeByTouch(browser);
    await quitAndPlayAgain(browser);
    await browser.close();
    browser = await launch(fresh());
    await blockedStorage(browser);
    await browser.close();
    browser = await launch(fresh());
    await fullQuota(browser);
    await browser.close();
    browser = await launch(fresh());
    await sideways(browser);
    await moveTheSave(browser);
  } finally {
    if (browser) await browser.close().catch(() => {});
    for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
  }

  // A round with a nuke on offer: tapped, the card counts down and the field is cleared;
  // in the next round, tapped again and closed, no reward.
  async function nukeByTouch(b) {
    const { page } = await open(b, url);
    const round = 'set GameManager.NukeLevel 5\npress uiMenu.play\nuntil state INGAME timeout 20\n' +
                  'set GameManager.totalZombie 40\nwait 6\nuntil shown uiTopPanel.nuke timeout 20\nwait 4';
    await run(page, FIRST_RECRUIT);
    check((await run(page, round)).split('\n').every((l) => l === '' || l === 'ok'), 'the nuke is offered in a round');
    await run(page, 'log');
    const killsBefore = Number((await run(page, 'get GameManager.TempKill')).trim());
    await tap(page, 'uiTopPanel.nuke');
    check((await run(page, 'frames 2\nlog')).includes('video card: showing'), 'a touch on NUKE shows the video card in the page');
    let log = '';
    for (let i = 0; i < 200 && !log.includes('video card: watched to its reward'); i++) {
      log += await run(page, 'frames 5\nlog');
      await new Promise((r) => setTimeout(r, 50));
    }
    await run(page, 'wait 2');
    const after = [(await run(page, 'get GameManager.NukeLevel')).trim(), Number((await run(page, 'get GameManager.TempKill')).trim())];
    check(log.includes('watched to its reward') && after[0] === '0' && after[1] > killsBefore,
          `the card counted down to its reward and the nuke cleared the field (kills ${killsBefore} -> ${after[1]})`);
    // Another round, after a relaunch (a new world gets its card too): the nuke again,
    // and the card closed with the back key, no reward.
    await run(page, 'restart\nuntil state MENU timeout 120\nwait 1');
    await run(page, round);
    await run(page, 'log');
    const level = (await run(page, 'get GameManager.NukeLevel')).trim();
    await tap(page, 'uiTopPanel.nuke');
    check((await run(page, 'frames 2\nlog')).includes('video card: showing'), 'tapped again, the card shows again');
    await page.evaluate(() => history.back());
    log = '';
    for (let i = 0; i < 40 && !log.includes('video card: closed'); i++) {
      await new Promise((r) => setTimeout(r, 100));
      log += await run(page, 'frames 2\nlog');
    }
    check(log.includes('video card: closed early, no reward') && (await run(page, 'get GameManager.NukeLevel')).trim() === level,
          'the card closed with the back key gives no reward');
    await page.close();
  }

  // The leave dialog's confirm leaves a closed screen with a button that starts the game again.
  async function quitAndPlayAgain(b) {
    const { page } = await open(b, url);
    await run(page, 'until state MENU timeout 120\nkey escape\nuntil state LEAVE timeout 5\nwait 1');
    await tap(page, 'uiLeave.confirm');
    await page.waitForFunction(() => !document.getElementById('again').classList.contains('hidden'), { timeout: 20000, polling: 100 });
    check((await text(page, 'message')).startsWith('The game has closed.'), 'a quit leaves the closed screen');
    const button = await page.evaluate(() => { const r = document.getElementById('again').getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2, h: r.height, w: r.width }; });
    check(button.h >= 44 && button.w >= 44, `its button is thumb-sized (${button.w}x${button.h})`);
    await page.touchscreen.tap(button.x, button.y);
    check((await run(page, 'until state MENU timeout 120')) === '' && !(await shown(page, 'overlay')), 'its button starts the game again');
    // Quit again: the back key on the closed screen leaves the page.
    await run(page, 'key escape\nuntil state LEAVE timeout 5\nwait 1\npress uiLeave.confirm\nframes 3');
    await page.waitForFunction(() => !document.getElementById('again').classList.contains('hidden'), { timeout: 20000, polling: 100 });
    await page.evaluate(() => history.back());
    for (let i = 0; i < 100 && page.url().includes('index.html'); i++) await new Promise((r) => setTimeout(r, 100));
    check(!page.url().includes('index.html'), `the back key on the closed screen leaves the page (${page.url()})`);
    await page.close();
  }

  async function bannerText(page) {
    return (await run(page, 'get SaveNotice.message.text')).trim();
  }

  // Site data blocked: the game still plays, and says at once that it cannot keep progress.
  async function blockedStorage(b) {
    const page = await phonePage(b);
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    await run(page, 'frames 2');
    const early = (await run(page, 'get SaveNotice.banner.activeSelf')).trim();
    check(early === 'true', `with storage blocked the banner shows before the first action (${early})`);
    check((await bannerText(page)).startsWith('Cannot save your progress in this browser'), 'in the page\'s words');
    check((await run(page, 'until state MENU timeout 120')) === '', 'and the game plays');
    await page.close();
  }

  // A quota too small for the save: every copy fails and the banner says so; with room
  // again a retried copy lands. Then the site's data is cleared under the open page.
  async function fullQuota(b) {
    const page = await phonePage(b);
    const cdp = await page.createCDPSession();
    const origin = new URL(url).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    await run(page, 'until state MENU timeout 120\nset GameManager.Money 123\ncall GameManager.SaveRecord\nframes 3');
    await page.evaluate(() => Module._outpost_page_hidden());
    await page.waitForFunction(() => Module.outpostCopyFailing(), { timeout: 60000, polling: 100 });
    await run(page, 'frames 3');
    check((await run(page, 'get SaveNotice.banner.activeSelf')).trim() === 'true', 'with the quota full the banner shows');
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await page.waitForFunction(() => !Module.outpostCopyFailing() && Module.outpostSyncIdle(), { timeout: 60000, polling: 200 });
    await run(page, 'frames 3');
    check((await run(page, 'get SaveNotice.banner.activeSelf')).trim() === 'false', 'a retried copy lands and the banner goes');
    // The site's data cleared while the page is open: the browser closes the page's
    // connection, and the next copy opens a new one, so the save lands again.
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await run(page, 'set GameManager.Money 456\ncall GameManager.SaveRecord\nframes 3');
    const syncs = await page.evaluate(() => Module.outpostSyncs);
    await page.evaluate(() => Module._outpost_page_hidden());
    const landed = await page.waitForFunction((n) => Module.outpostSyncs > n && Module.outpostSyncIdle() && !Module.outpostCopyFailing(),
                                              { timeout: 30000, polling: 200 }, syncs).then(() => true, () => false);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    const kept = (await run(page, 'until state MENU timeout 120\nget GameManager.Money')).trim();
    check(landed && kept === '456', `after the site's data was cleared under the page, the next copy lands (${landed}, ${kept})`);
    await page.close();
  }

  // A phone on its side is asked to turn; upright it plays.
  async function sideways(b) {
    const page = await phonePage(b);
    await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
                         userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36' });
    await page.goto(url, { waitUntil: 'load' });
    check(await shown(page, 'turn'), 'a phone held sideways shows the turn card');
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false });
    await page.waitForFunction(() => document.getElementById('turn').classList.contains('hidden'), { timeout: 5000, polling: 100 })
      .catch(() => {});
    check(!(await shown(page, 'turn')), 'turned upright, the card goes');
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, isMobile: false, hasTouch: false, isLandscape: true });
    await page.waitForFunction(() => true);
    check(!(await shown(page, 'turn')), 'a wide screen that is no phone keeps the portrait column');
    await page.close();
  }

  // Exported from one profile by touch (a download), imported into another by the file chooser.
  async function moveTheSave(b) {
    const downloads = fresh();
    let { page } = await open(b, url);
    await run(page, FIRST_RECRUIT + '\nset GameManager.Money 4242\ncall GameManager.SaveRecord\nwait 1');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await tap(page, 'uiTopPanel.settings');
    await run(page, 'until shown uiSettings.exportSave timeout 5\nwait 1');
    await tap(page, 'uiSettings.exportSave');
    const file = path.join(downloads, 'outpost16-save.json');
    for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 100));
    check(fs.existsSync(file) && JSON.parse(fs.readFileSync(file, 'utf8')).format === 'outpost16-prefs', 'the settings card exports the save as a file');
    await page.close();
    await b.close();

    b = await launch(fresh());
    ({ page } = await open(b, url));
    await run(page, FIRST_RECRUIT + '\nset GameManager.Money 7\ncall GameManager.SaveRecord\nwait 1');
    await tap(page, 'uiTopPanel.settings');
    await run(page, 'until shown uiSettings.importSave timeout 5\nwait 1');
    const pick = async (content) => {
      const hostile = path.join(downloads, 'picked.json');
      fs.writeFileSync(hostile, content);
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tap(page, 'uiSettings.importSave')]);
      await chooser.accept([hostile]);
      await page.waitForFunction(() => true);
      await new Promise((r) => setTimeout(r, 500));
      await run(page, 'frames 3');
    };
    await pick('{"format":"outpost16-prefs","version":1,"ints":{"a":1},"strings":{"_data":[');
    check((await run(page, 'get uiSettings.importSheet.activeSelf')).trim() === 'false' &&
          (await run(page, 'get GameManager.Money')).trim() === '7', 'a damaged file imports nothing');
    await pick(fs.readFileSync(file, 'utf8'));
    check((await run(page, 'get uiSettings.importSheet.activeSelf')).trim() === 'true', 'a good file asks before it replaces the progress');
    await tap(page, 'uiSettings.confirmImport');
    await run(page, 'frames 3');
    check((await run(page, 'until state MENU timeout 120\nget GameManager.Money')).trim() === '4242', 'the imported save plays in the other browser');
    await page.waitForFunction(() => Module.outpostSyncIdle() && !Module.outpostCopyFailing(), { timeout: 60000, polling: 100 });
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    check((await run(page, 'until state MENU timeout 120\nget GameManager.Money')).trim() === '4242', 'and is kept after a reload');
    await b.close();
    browser = null;
  }

}
