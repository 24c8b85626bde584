// Serves a folder on 127.0.0.1 with the types a browser wants for the game's
// files (application/wasm lets it compile while downloading).
//   node web/serve.mjs FOLDER [PORT]      (PORT 0 picks a free one)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png', '.data': 'application/octet-stream' };

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://host').pathname).replace(/^\/+/, '') || 'index.html';
    } catch {
      res.writeHead(400);
      return res.end();
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      return res.end();
    }
    // The service worker decides what is kept; the browser's own cache always asks again.
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const folder = process.argv[2] || 'build-web/web';
  const server = await serve(folder, Number(process.argv[3] || 8016));
  console.log(`Outpost 16 is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
}
