// Readies the built page for shipping: writes the service worker from its
// source with this build's id and each file's hash (the worker fetches exactly
// these files and checks each against its hash), and beside every file its
// precompressed copies, NAME.br and NAME.gz, where they are smaller.
//   node tools/web/ship.mjs web/sw.js OUT_DIR FILE...   (FILE relative to OUT_DIR)
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import zlib from 'node:zlib';

const MARK = "const BUILD = { id: 'unbuilt', files: {} };";
// A copy that saves less than this share is not worth a second file.
const WORTH = 0.95;

function compress(file) {
  const bytes = fs.readFileSync(file);
  const copies = {
    '.br': zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
    '.gz': zlib.gzipSync(bytes, { level: 9 }),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    if (packed.length < bytes.length * WORTH) fs.writeFileSync(file + suffix, packed);
    else fs.rmSync(file + suffix, { force: true });
  }
}

const [template, out, ...names] = process.argv.slice(2);
const source = fs.readFileSync(template, 'utf8');
if (!source.includes(MARK)) {
  console.error(`ship: ${template} has no line "${MARK}" to fill`);
  process.exit(1);
}
const files = {};
for (const name of names) {
  const bytes = fs.readFileSync(path.join(out, name));
  files[name] = 'sha256-' + crypto.createHash('sha256').update(bytes).digest('base64');
}
const id = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
fs.writeFileSync(path.join(out, 'sw.js'), source.replace(MARK, `const BUILD = ${JSON.stringify({ id, files })};`));
for (const name of [...names, 'sw.js']) compress(path.join(out, name));
console.log(`ship: build ${id}, ${names.length} files`);
