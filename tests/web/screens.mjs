// Screenshots of the page in headless Chromium as a phone of a given CSS size:
// runs a console script through the page's outpost() (manual stepping, so a slow
// software renderer shows the frames a fast phone would) and writes the page at
// each `screenshot FILE` line. scripts/screens.sh calls it.
//   node tests/web/screens.mjs <build-web/web> <WIDTHxHEIGHT> <script.o16>
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';

const root = path.resolve(process.argv[2] || 'build-web/web');
const [width, height] = (process.argv[3] || '390x844').split('x').map(Number);
const lines = fs.readFileSync(process.argv[4], 'utf8').split('\n');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

async function main() {
  const server = await serve(root);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost16-screens-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
                                           protocolTimeout: 600000 });
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.log('page exception: ' + e.message));
    await page.emulate({ viewport: { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false },
                         userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36' });
    const port = server.address().port;
    await page.goto(`http://127.0.0.1:${port}/index.html?manual=1&seed=1&clock=2026-03-01T12:00:00Z`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    let batch = [];
    const flush = async () => {
      if (!batch.length) return;
      const out = await page.evaluate((t) => window.outpost(t), batch.join('\n'));
      if (/error:|FAIL/.test(out)) throw new Error(`the script failed: ${out}`);
      batch = [];
    };
    for (const line of lines) {
      const shot = /^screenshot (.+)$/.exec(line.trim());
      if (shot) {
        await flush();
        await page.evaluate(() => window.outpost('frames 2'));
        await page.screenshot({ path: shot[1] });
      } else if (line.trim() && !line.startsWith('#')) {
        batch.push(line);
      }
    }
    await flush();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error('screens: ' + e.message); process.exit(1); });
