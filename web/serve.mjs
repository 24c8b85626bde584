// Serves a folder on 127.0.0.1 with the types a browser wants for the game's
// files (application/wasm lets it compile while downloading), each with its
// content hash as ETag (a revalidation costs a 304 and no body) and, where the
// build left a precompressed copy beside it (NAME.br, NAME.gz), that copy.
//   node web/serve.mjs FOLDER [PORT]      (PORT 0 picks a free one)
// The server counts the bytes it writes (headers and bodies): `server.Sent()`.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png', '.data': 'application/octet-stream' };
// Best first: what the build writes beside a file, and the Content-Encoding it is sent with.
const ENCODINGS = [{ suffix: '.br', name: 'br' }, { suffix: '.gz', name: 'gzip' }];

// A file's ETag, kept while its size and time stay (the build rewrites files in place).
// Weak: the same tag names the file in each of its encodings.
const tags = new Map();
function etagOf(file, stat) {
  const key = `${stat.size}:${stat.mtimeMs}`;
  const known = tags.get(file);
  if (known && known.key === key) return known.tag;
  const tag = 'W/"' + crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64url') + '"';
  tags.set(file, { key, tag });
  return tag;
}

function accepted(req) {
  return new Set(String(req.headers['accept-encoding'] || '').split(',').map((e) => e.split(';')[0].trim()));
}

function matches(req, tag) {
  const asked = req.headers['if-none-match'];
  const weak = (t) => t.trim().replace(/^W\//, '');
  return !!asked && asked.split(',').some((t) => weak(t) === weak(tag));
}

function respond(root, req, res) {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://host').pathname).replace(/^\/+/, '') || 'index.html';
  } catch {
    res.writeHead(400);
    return res.end();
  }
  const file = path.join(root, path.normalize(name));
  const stat = file.startsWith(root + path.sep) && fs.existsSync(file) ? fs.statSync(file) : null;
  if (!stat || stat.isDirectory()) {
    res.writeHead(404);
    return res.end();
  }
  const tag = etagOf(file, stat);
  // Every answer is checked again before use (no-cache): the service worker keeps
  // the game for offline starts, the browser's cache only saves the bodies.
  const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                    ETag: tag, Vary: 'Accept-Encoding' };
  for (const [key, value] of Object.entries(headers)) res.setHeader(key, value);
  if (matches(req, tag)) {
    res.writeHead(304);
    return res.end();
  }
  const wanted = accepted(req);
  const encoding = ENCODINGS.find((e) => wanted.has(e.name) && fs.existsSync(file + e.suffix));
  const body = encoding ? file + encoding.suffix : file;
  if (encoding) res.setHeader('Content-Encoding', encoding.name);
  res.setHeader('Content-Length', fs.statSync(body).size);
  res.writeHead(200);
  if (req.method === 'HEAD') return res.end();
  fs.createReadStream(body).pipe(res);
}

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const sockets = new Set();
  let closedBytes = 0;
  const server = http.createServer((req, res) => respond(root, req, res));
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  server.Sent = () => closedBytes + [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0);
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
