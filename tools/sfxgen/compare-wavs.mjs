// Compares two folders of generated sounds sample for sample: each WAV under the
// first must be in the second with the same format and length, every sample the
// same or one step of the 16 bits away (the two builds' maths libraries may round
// a sine's last bit apart, which moves a sample lying on a step's edge: -90 dB).
// Prints, per file, how many samples differ and by how much at most.
//   node compare-wavs.mjs REFERENCE_DIR OTHER_DIR
import fs from 'node:fs';
import path from 'node:path';

function wavs(dir, under = '') {
  return fs.readdirSync(path.join(dir, under), { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? wavs(dir, path.join(under, e.name)) : e.name.endsWith('.wav') ? [path.join(under, e.name)] : []);
}

// The 16-bit samples after the 44-byte header sfxgen writes, and that header.
function read(file) {
  const bytes = fs.readFileSync(file);
  return { header: bytes.subarray(0, 44), samples: new Int16Array(bytes.buffer, bytes.byteOffset + 44, (bytes.length - 44) >> 1) };
}

const TOLERANCE = 1;
const [reference, other] = process.argv.slice(2);
const names = wavs(reference);
let failed = names.length === 0;
for (const name of names) {
  const target = path.join(other, name);
  if (!fs.existsSync(target)) {
    console.log(`${name}: missing`);
    failed = true;
    continue;
  }
  const a = read(path.join(reference, name)), b = read(target);
  let differing = 0, largest = 0;
  for (let i = 0; i < Math.min(a.samples.length, b.samples.length); i++) {
    const d = Math.abs(a.samples[i] - b.samples[i]);
    if (d) differing++;
    largest = Math.max(largest, d);
  }
  const same = a.header.equals(b.header) && largest <= TOLERANCE;
  console.log(`${name}: ${a.samples.length} samples, ${differing} differ (at most by ${largest})${same ? '' : ' DIFFERENT'}`);
  failed ||= !same;
}
process.exit(failed ? 1 : 0);
