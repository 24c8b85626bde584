// What a phone downloads: the bytes of a first visit and of a repeat visit (the
// server counts what it writes, headers included), an update that installs in
// the background and is in effect at the next start, the wasm's compressed size,
// and Lighthouse's scores of the page. Called by browser_e2e.mjs with its helpers.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import { serve } from '../../web/serve.mjs';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const FIRST_VISIT_BUDGET = 1.5 * 1024 * 1024;  // everything, compressed
const WASM_BUDGET = 700 * 1000;                // the module, gzip
// Lighthouse's goals that do not hang on this machine's speed; Performance is a figure only.
const SCORE_GOALS = { accessibility: 90, 'best-practices': 100, seo: 100 };

// The server's answers from a moment on: path, status and encoding of each.
function recorder(server) {
  let log = [];
  server.on('request', (req, res) => res.on('finish', () => log.push(
    { path: new URL(req.url, 'http://host').pathname, status: res.statusCode, encoding: res.getHeader('content-encoding') || '' })));
  return { take() { const taken = log; log = []; return taken; } };
}
const shown = (log) => log.map((r) => `${r.path} ${r.status}${r.encoding ? ' ' + r.encoding : ''}`).join(', ');

async function started(page) {
  await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
}
// The worker of this page's registration: 'active' and whether a newer one waits.
const registration = (page) => page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return { active: !!(r && r.active && r.active.state === 'activated'), waiting: !!(r && r.waiting) };
});
// Waits until the server has been quiet for a second (the worker's install fetches after the page's).
async function quiet(server) {
  let last = -1;
  for (let now = server.Sent(); now !== last; now = server.Sent()) {
    last = now;
    await new Promise((r) => setTimeout(r, 1000));
  }
}

// The files a build's service worker names.
const shippedFiles = (folder) =>
  Object.keys(JSON.parse(/const BUILD = (\{.*\});/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1]).files);

// A second build of the same game: one page file changed, shipped again as the build ships.
function nextBuild(folder) {
  const page = path.join(folder, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>', '<meta name="outpost-build" content="next">\n<title>'));
  execFileSync(process.execPath, [path.join(REPO, 'tools/web/ship.mjs'), path.join(REPO, 'web/sw.js'), folder, ...shippedFiles(folder)]);
}

async function visits({ folder, url, launch, phonePage, check, figures }) {
  const server = await serve(folder);
  const log = recorder(server);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost16-download-'));
  const browser = await launch(profile);
  const at = `http://127.0.0.1:${server.address().port}/${url}`;
  try {
    let page = await phonePage(browser);
    const configLines = [];
    page.on('console', (m) => { if (m.text().includes('services config')) configLines.push(m.text()); });
    await page.goto(at, { waitUntil: 'load' });
    await started(page);
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), { timeout: 60000 });
    await quiet(server);
    check(configLines.length === 0, `the page reads its packed configuration (${configLines.join('; ') || 'no complaint'})`);
    figures.firstVisitBytes = server.Sent();
    const first = log.take();
    check(figures.firstVisitBytes <= FIRST_VISIT_BUDGET,
          `a first visit transfers ${figures.firstVisitBytes} B, at most ${FIRST_VISIT_BUDGET} (${shown(first)})`);
    check(first.filter((r) => r.status === 200 && /\.(js|wasm|data)$/.test(r.path)).every((r) => r.encoding),
          'the module, its data and the scripts come compressed');
    // The worker keeps the page as index.html, while the address it came under carries options:
    // that file alone (3 kB) comes twice.
    const files = first.filter((r) => r.status === 200 && r.path !== '/index.html').map((r) => r.path);
    check(new Set(files).size === files.length, 'no other file of the first visit is sent twice (the worker takes the browser\'s copies)');

    // A repeat visit: the worker has every file; only its own script is asked after.
    let before = server.Sent();
    await page.reload({ waitUntil: 'load' });
    await started(page);
    await quiet(server);
    figures.reloadBytes = server.Sent() - before;
    const again = log.take();
    check(again.every((r) => r.status === 304), `a reload sends no file, only revalidations: ${figures.reloadBytes} B (${shown(again)})`);

    // An update: the next start after it is shipped still runs this build while the new
    // one is fetched (only what changed), and the start after that runs the new one.
    nextBuild(folder);
    before = server.Sent();
    await page.reload({ waitUntil: 'load' });
    await started(page);
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting,
                               { timeout: 60000, polling: 200 });
    await quiet(server);
    figures.updateBytes = server.Sent() - before;
    const update = log.take();
    const sent = update.filter((r) => r.status === 200).map((r) => r.path).sort();
    check(sent.join() === '/index.html,/sw.js', `an update fetches only what changed, ${figures.updateBytes} B (${shown(update)})`);
    check(!(await page.evaluate(() => !!document.querySelector('meta[name=outpost-build]'))) && (await registration(page)).waiting,
          'the running game stays on its build while the new one waits');
    await page.close();
    page = await phonePage(browser);
    await page.goto(at, { waitUntil: 'load' });
    await started(page);
    const now = await registration(page);
    check(await page.evaluate(() => !!document.querySelector('meta[name=outpost-build]')) && now.active && !now.waiting,
          'the next start runs the new build');
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function scores({ folder, launch, figures, check }) {
  const server = await serve(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost16-lighthouse-'));
  const browser = await launch(profile);
  try {
    // Lighthouse's own default: a mobile phone, simulated slow 4G and a 4x slower CPU.
    const result = await lighthouse(`http://127.0.0.1:${server.address().port}/index.html`,
                                    { port: Number(new URL(browser.wsEndpoint()).port), output: 'json', logLevel: 'error',
                                      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] });
    const lhr = result.lhr;
    figures.lighthouse = Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, Math.round(c.score * 100)]));
    for (const metric of ['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time', 'cumulative-layout-shift'])
      figures.lighthouse[metric] = lhr.audits[metric].displayValue;
    const failing = Object.values(lhr.audits).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === 'binary')
      .map((a) => a.id);
    const long = (lhr.audits['long-tasks'].details?.items || []).map((t) => `${path.basename(t.url)} ${Math.round(t.startTime)}+${Math.round(t.duration)}`);
    console.log(`lighthouse ${lhr.lighthouseVersion}: ${JSON.stringify(figures.lighthouse)}; not passed: ${failing.join(', ')}; ` +
                `long tasks (ms): ${long.join(', ')}`);
    for (const [category, goal] of Object.entries(SCORE_GOALS))
      check(figures.lighthouse[category] >= goal, `Lighthouse ${category} ${figures.lighthouse[category]}, at least ${goal}`);
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

export async function checkDownload({ root, url, launch, phonePage, check, figures }) {
  const wasm = path.join(root, 'outpost16.wasm.gz');
  figures.wasmGzipBytes = fs.existsSync(wasm) ? fs.statSync(wasm).size : -1;
  figures.dataBytes = fs.statSync(path.join(root, 'outpost16.data')).size;
  check(!fs.readFileSync(path.join(root, 'outpost16.js'), 'utf8').includes(REPO),
        'the data pack names no folder of the machine that built it');
  check(figures.wasmGzipBytes > 0 && figures.wasmGzipBytes <= WASM_BUDGET,
        `the wasm is ${figures.wasmGzipBytes} B gzipped, at most ${WASM_BUDGET}`);
  // The browser here takes brotli; one that takes only gzip gets every file's .gz instead.
  figures.gzipFilesBytes = [...shippedFiles(root), 'sw.js'].reduce((sum, name) => {
    const file = path.join(root, name);
    return sum + fs.statSync(fs.existsSync(file + '.gz') ? file + '.gz' : file).size;
  }, 0);
  check(figures.gzipFilesBytes <= FIRST_VISIT_BUDGET, `every file gzipped is ${figures.gzipFilesBytes} B, at most ${FIRST_VISIT_BUDGET}`);
  // A copy of the build, so the update can be shipped over it.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost16-site-'));
  try {
    fs.cpSync(root, folder, { recursive: true });
    await scores({ folder, launch, figures, check });
    await visits({ folder, url, launch, phonePage, check, figures });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}
