// The page's frame in Debian's headless Chromium (SwiftShader's WebGL2, no frame
// rate cap): the menu, a horde round holding 100 zombies and a round holding a
// crowd of 500 (the console's `crowd N`, as the render benchmark's), and a blank
// WebGL2 page that only clears and presents, the browser's own floor. Each scene
// gets a fresh browser profile and save; the game plays on its own main loop and
// the frame is the time between two of its animation frames.
//
//   node bench/web-frame-bench.mjs BUILD_WEB_DIR [--sizes 390x844@3,540x960@1]
//     [--scenes blank,menu,horde,crowd] [--seconds S] [--calls] [--trace DIR]
//     [--repeat N] [--native FILE] [--json FILE] [--skip CALL,...] [--versus OTHER_BUILD_WEB_DIR]
//
// --calls also counts the WebGL calls of a frame by kind and the time the page's
// main thread spends in its frame (wasm and the calls it makes) and in the calls
// alone; the wrapping costs time itself, so those runs' frame times are not the
// figures. --trace writes each scene's Chrome performance trace to DIR and prints
// where the GPU process and the page's main thread spend it. --native reads the
// render benchmark's output (same size) and prints the page's frame against the
// window's. --repeat runs every scene N times, interleaved, and takes each scene's
// median round, as a loaded machine's frames wander. --versus measures a second
// build (an earlier one, say) in the same rounds, each of its scenes right after
// this build's, and prints its figures beside. cpu_frame is the CPU time the
// whole browser (GPU process, page, every thread) spent a frame: on a machine
// others load, it wanders far less than the frame's wall time. --skip leaves WebGL calls of those kinds out (drawArrays, ...): what a
// frame loses without them is what they cost. bench/web-frame-bench.sh runs the
// lot side by side.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { execSync } from 'node:child_process';
import { serve } from '../web/serve.mjs';

// The browser test's puppeteer-core (tests/web, `npm ci` there).
const puppeteer = createRequire(new URL('../tests/web/package.json', import.meta.url))('puppeteer-core');

const args = process.argv.slice(2);
const root = path.resolve(args[0] || 'build-web/web');
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const flag = (name) => args.includes('--' + name);
const SIZES = option('sizes', '390x844@3,540x960@1').split(',').map((s) => {
  const m = /^(\d+)x(\d+)@([\d.]+)$/.exec(s);
  if (!m) throw new Error('a size is WxH@SCALE: ' + s);
  return { width: Number(m[1]), height: Number(m[2]), scale: Number(m[3]), name: s };
});
const SCENES = option('scenes', 'blank,menu,horde,crowd').split(',');
const SECONDS = Number(option('seconds', '6'));
const REPEAT = Math.max(1, Number(option('repeat', '1')));
const SEGMENTS = 3;  // the crowd is walked back between them
const COUNT_CALLS = flag('calls');
const TRACE_DIR = option('trace', '');
const NATIVE = option('native', '');
const JSON_OUT = option('json', '');
const SKIP = option('skip', '').split(',').filter(Boolean);
const VERSUS = option('versus', '');
const BUILDS = VERSUS ? [{ name: 'this', root }, { name: 'versus', root: path.resolve(VERSUS) }] : [{ name: 'this', root }];
const TICK_MS = 1000 / Number(execSync('getconf CLK_TCK').toString().trim() || 100);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// From a fresh save to the scene: the first recruit as the tutorial asks, then a
// player far along (the render benchmark's levels) with a board of bought troops.
function prelude(level) {
  const lines = ['until state MENU timeout 120', 'press uiMenu.randomUnlockTutorial', 'until state NEW_TROOP',
                 'press uiNewTroop.recruit', 'until state MENU', `set GameManager.Level ${level}`,
                 'set GameManager.TutorialBase false', 'set GameManager.Money 100000000', 'call uiMenu.EnableUI',
                 // The measured size stays the screen's: a slow frame must not lower it mid-run.
                 'call ScreenOptimizer.ChangeResolutionNormal'];
  for (let i = 0; i < 15; i++)
    lines.push('press uiMenu.buyTroop', 'until state BUY_TROOP', 'press uiBuyTroop.selectTroop[0]',
               'press uiBuyTroop.buyTroop', 'until state MENU timeout 5');
  return lines;
}
const STEPS = {
  menu: { lines: [...prelude(30), 'wait 1'], zombies: 0 },
  horde: { lines: [...prelude(30), 'press uiMenu.horde', 'until state MENU_HORDE timeout 20', 'call uiMenuHorde.Play',
                   'until state INGAME_HORDE timeout 20', 'wait 4', 'crowd 100'], zombies: 100 },
  crowd: { lines: [...prelude(660), 'press uiMenu.play', 'until state INGAME timeout 20', 'crowd 500'], zombies: 500 },
};

// Wraps the page's animation frames (and with --calls every WebGL2 call) before any script runs.
function instrument(countCalls, skip) {
  // A call kind left out of every frame (its cost is the frame's drop), for finding what is dear.
  for (const name of skip) WebGL2RenderingContext.prototype[name] = function () {};
  if (window.OUTPOST_PROBE) eval(window.OUTPOST_PROBE);
  const stats = { frames: [], busy: [], gl: [], calls: {}, frameCalls: [] };
  window.outpostBench = stats;
  let busy = 0, gl = 0, calls = 0, last = 0, on = false;
  stats.start = () => { stats.cost = []; stats.frames = []; stats.busy = []; stats.gl = []; stats.frameCalls = []; stats.calls = {}; last = 0; on = true; };
  stats.stop = () => { on = false; };
  // As the render benchmark ends each frame in glFinish: a one-pixel read waits
  // until the GPU process has run everything the frame asked for.
  let context = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const c = getContext.call(this, kind, ...rest);
    if (kind === 'webgl2' && c) context = c;
    return c;
  };
  const pixel = new Uint8Array(4);
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const s = performance.now();
    cb(t);
    busy += performance.now() - s;
    if (context) context.readPixels(0, 0, 1, 1, context.RGBA, context.UNSIGNED_BYTE, pixel);
    stats.cost = stats.cost || [];
    if (on) stats.cost.push(performance.now() - s);
    if (on && last > 0) {
      stats.frames.push(t - last);
      stats.busy.push(busy);
      stats.gl.push(gl);
      stats.frameCalls.push(calls);
    }
    last = t;
    busy = 0; gl = 0; calls = 0;
  });
  if (!countCalls) return;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
    const real = d.value;
    proto[name] = function (...a) {
      const s = performance.now();
      const r = real.apply(this, a);
      gl += performance.now() - s;
      calls++;
      if (on) stats.calls[name] = (stats.calls[name] || 0) + 1;
      return r;
    };
  }
}

const BLANK_PAGE = `<!doctype html><html><head><meta name="viewport" content="width=device-width"></head><body style="margin:0;background:#000">
<canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio); c.height = Math.round(innerHeight * devicePixelRatio);
const g = c.getContext('webgl2', { alpha: true, depth: true, antialias: false, preserveDrawingBuffer: true });
function frame() { g.clearColor(0.5, 0.6, 0.7, 1); g.clear(g.COLOR_BUFFER_BIT | g.DEPTH_BUFFER_BIT); requestAnimationFrame(frame); }
requestAnimationFrame(frame); window.outpostFirstFrame = 0;
</script></body></html>`;

function launch(profile) {
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu-vsync',
                 '--disable-frame-rate-limit'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args: flags, protocolTimeout: 900000 });
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const quantile = (v, q) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * q))] : NaN; };
const run = (page, text) => page.evaluate((t) => window.outpost(t), text);

// Where the trace's time went between the first and last mark: per process and thread, the top slices.
function summarizeTrace(file) {
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents || [];
  const names = {};
  for (const e of events)
    if (e.ph === 'M' && (e.name === 'process_name' || e.name === 'thread_name'))
      names[(e.name === 'process_name' ? 'p' : 't') + e.pid + (e.name === 'thread_name' ? ':' + e.tid : '')] = e.args.name;
  const totals = {};
  for (const e of events) {
    if (e.ph !== 'X' || !e.dur) continue;
    const where = `${names['p' + e.pid] || e.pid}/${names['t' + e.pid + ':' + e.tid] || e.tid}`;
    (totals[where] = totals[where] || {})[e.name] = ((totals[where] || {})[e.name] || 0) + e.dur;
  }
  const out = [];
  for (const [where, byName] of Object.entries(totals)) {
    if (!/GPU|Renderer|Compositor|Main/i.test(where)) continue;
    const top = Object.entries(byName).sort((a, b) => b[1] - a[1]).slice(0, 14);
    out.push(`    ${where}: ` + top.map(([n, us]) => `${n} ${(us / 1000).toFixed(0)} ms`).join(', '));
  }
  return out.join('\n');
}

// User and system CPU time of a process and all it started, in ms (Linux's /proc).
function treeCpuMs(rootPid) {
  const parent = {}, ticks = {};
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // after the command's name
      parent[d] = f[1];
      ticks[d] = Number(f[11]) + Number(f[12]);
    } catch { /* gone meanwhile */ }
  }
  const inTree = (pid) => { for (let p = pid; p && p !== '0'; p = parent[p]) if (p === String(rootPid)) return true; return false; };
  let sum = 0;
  for (const pid of Object.keys(ticks)) if (inTree(pid)) sum += ticks[pid];
  return sum * TICK_MS;
}

async function measureScene(server, size, scene) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost16-webbench-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.log('page exception: ' + e.message));
    page.on('console', (m) => { if (/drawing with/.test(m.text()) && size === SIZES[0] && scene === 'menu') console.log('  page: ' + m.text()); });
    await page.emulate({ viewport: { width: size.width, height: size.height, deviceScaleFactor: size.scale, isMobile: true,
                                     hasTouch: true, isLandscape: false },
                         userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36' });
    if (process.env.PROBE) await page.evaluateOnNewDocument((p) => { window.OUTPOST_PROBE = p; }, process.env.PROBE);
    await page.evaluateOnNewDocument(instrument, COUNT_CALLS, SKIP);
    const port = server.address().port;
    if (scene === 'blank') await page.goto('data:text/html,' + encodeURIComponent(BLANK_PAGE), { waitUntil: 'load' });
    else await page.goto(`http://127.0.0.1:${port}/?seed=16&clock=2026-03-01T12:00:00Z`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.outpostFirstFrame !== undefined, { timeout: 300000, polling: 200 });
    const steps = STEPS[scene];
    if (steps)
      for (const line of steps.lines) {
        const said = await run(page, line);
        if (/error|FAIL/.test(said)) console.log(`  ${size.name} ${scene}: '${line}': ${said.trim()}`);
      }
    await new Promise((r) => setTimeout(r, 1000));  // the browser settles into its loop
    if (TRACE_DIR) await page.tracing.start({ path: path.join(TRACE_DIR, `${size.name}-${scene}.json`),
                                               categories: ['toplevel', 'gpu', 'gpu.angle', 'disabled-by-default-gpu.angle', 'disabled-by-default-gpu.service', 'disabled-by-default-gpu.decoder', 'v8', 'blink', 'cc', 'viz'] });
    const all = { frames: [], cost: [], busy: [], gl: [], frameCalls: [], calls: {} };
    let cpu = 0;
    for (let s = 0; s < SEGMENTS; s++) {
      if (steps && steps.zombies) await run(page, `crowd ${steps.zombies}`);
      await page.evaluate(() => window.outpostBench.start());
      const cpuStart = treeCpuMs(browser.process().pid);
      await new Promise((r) => setTimeout(r, (SECONDS * 1000) / SEGMENTS));
      const part = await page.evaluate(() => { window.outpostBench.stop(); return window.outpostBench; });
      cpu += treeCpuMs(browser.process().pid) - cpuStart;
      for (const k of ['frames', 'cost', 'busy', 'gl', 'frameCalls']) all[k].push(...part[k]);
      for (const [n, c] of Object.entries(part.calls)) all.calls[n] = (all.calls[n] || 0) + c;
    }
    if (TRACE_DIR) await page.tracing.stop();
    const state = steps ? (await run(page, 'get UIManager.currState')).trim() : '-';
    const render = steps ? (await run(page, 'get ScreenOptimizer.renderWidth')).trim() : '-';
    const zombies = steps && steps.zombies ? (await run(page, `crowd ${steps.zombies}`)).trim() : '';
    const canvas = await page.evaluate(() => { const c = document.querySelector('canvas'); return `${c.width}x${c.height}`; });
    const n = all.frames.length;
    const result = { size: size.name, scene, canvas, state, render, zombies, frames: n,
                     frameMedian: median(all.frames), frameP10: quantile(all.frames, 0.1), frameP99: quantile(all.frames, 0.99), costMedian: median(all.cost),
                     busyMedian: median(all.busy), cpuFrame: cpu / Math.max(1, n) };
    if (COUNT_CALLS) {
      result.glMedian = median(all.gl);
      result.callsPerFrame = median(all.frameCalls);
      result.byKind = Object.entries(all.calls).sort((a, b) => b[1] - a[1]).slice(0, 14)
        .map(([k, c]) => `${k} ${(c / Math.max(1, n)).toFixed(1)}`).join(', ');
    }
    if (TRACE_DIR) result.trace = summarizeTrace(path.join(TRACE_DIR, `${size.name}-${scene}.json`));
    return result;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The render benchmark's rows: scene -> median whole frame in ms.
function nativeFrames(file) {
  const rows = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const f = line.trim().split(/\s+/);
    if (f.length >= 10 && /^\d/.test(f[3])) rows[f[0]] = { frameMedian: Number(f[3]), calls: Number(f[6]) };
  }
  return rows;
}

for (const build of BUILDS) build.server = await serve(build.root, 0);
if (TRACE_DIR) fs.mkdirSync(TRACE_DIR, { recursive: true });
const results = [];
const label = (r) => (VERSUS ? `${r.build.padEnd(6)} ` : '');
try {
  console.log(`page frames in ${chromium} (SwiftShader), ${SECONDS} s a scene` + (COUNT_CALLS ? ', WebGL calls counted' : ''));
  if (VERSUS) console.log(`this: ${root}\nversus: ${BUILDS[1].root}`);
  console.log((VERSUS ? 'build  ' : '') + 'size        scene  canvas      state          frame_p10  frame_med  frame_p99  cost_med  main_med  cpu_frame' + (COUNT_CALLS ? '  gl_med  calls' : ''));
  for (let round = 0; round < REPEAT; round++)
  for (const size of SIZES)
    for (const scene of SCENES)
      for (const build of BUILDS) {
      const r = await measureScene(build.server, size, scene);
      r.round = round;
      r.build = build.name;
      results.push(r);
      const pad = (v, w) => String(v).padEnd(w);
      console.log(`${label(r)}${pad(r.size, 11)} ${pad(r.scene, 6)} ${pad(r.canvas, 11)} ${pad(r.state, 14)} ${r.frameP10.toFixed(1).padStart(9)} ${r.frameMedian.toFixed(1).padStart(10)}` +
                  ` ${r.frameP99.toFixed(1).padStart(10)} ${r.costMedian.toFixed(1).padStart(9)} ${r.busyMedian.toFixed(1).padStart(9)} ${r.cpuFrame.toFixed(1).padStart(10)}` +
                  (COUNT_CALLS ? ` ${r.glMedian.toFixed(1).padStart(7)} ${String(r.callsPerFrame).padStart(6)}` : '') +
                  (r.zombies ? `  (${r.zombies}, render width ${r.render})` : ''));
      if (r.byKind) console.log('    calls a frame: ' + r.byKind);
      if (r.trace) console.log(r.trace);
    }
} finally {
  for (const build of BUILDS) build.server.close();
}

// The goals' ratios, each within one size and build of this run; with rounds, of each scene's median round.
const rounds = (build, sizeName, scene) => results.filter((r) => r.build === build && r.size === sizeName && r.scene === scene);
const middleBy = (key) => (build, sizeName, scene) => {
  const all = rounds(build, sizeName, scene).sort((a, b) => a[key] - b[key]);
  return all.length ? all[Math.floor(all.length / 2)] : undefined;
};
for (const [key, what] of [['frameMedian', 'frame'], ['cpuFrame', 'CPU a frame']])
for (const { name: build } of BUILDS) {
  const middle = middleBy(key);
  const v = (r) => r[key];
  console.log(`ratios of the ${what}` + (VERSUS ? `, ${build}` : '') + (REPEAT > 1 ? ` (median of ${REPEAT} rounds, each scene's rounds in brackets)` : ''));
  if (REPEAT > 1)
    for (const size of SIZES)
      for (const scene of SCENES)
        console.log(`  ${size.name} ${scene}: ${v(middle(build, size.name, scene)).toFixed(1)} ms ` +
                    `[${rounds(build, size.name, scene).map((r) => v(r).toFixed(1)).join(', ')}]`);
  for (const size of SIZES) {
    const at = (scene) => middle(build, size.name, scene);
    const menu = at('menu');
    for (const scene of ['horde', 'crowd'])
      if (menu && at(scene)) console.log(`  ${size.name} ${scene} / menu: ${(v(at(scene)) / v(menu)).toFixed(2)}`);
    if (at('blank'))
      for (const scene of ['menu', 'horde', 'crowd'])
        if (at(scene)) console.log(`  ${size.name} ${scene} / blank page: ${(v(at(scene)) / v(at('blank'))).toFixed(2)}`);
  }
  if (NATIVE && key === 'frameMedian') {
    const native = nativeFrames(NATIVE);
    for (const r of SIZES.flatMap((size) => SCENES.map((scene) => middle(build, size.name, scene))))
      if (r && native[r.scene] && r.size.startsWith('540x960'))
        console.log(`  ${r.size} ${r.scene} page / window: ${(r.frameMedian / native[r.scene].frameMedian).toFixed(2)}` +
                    ` (${r.frameMedian.toFixed(1)} / ${native[r.scene].frameMedian.toFixed(1)} ms)`);
  }
}
if (JSON_OUT) fs.writeFileSync(JSON_OUT, JSON.stringify(results, null, 2));
