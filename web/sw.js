// Keeps the game on the phone: once installed, every file of the page comes from
// this worker's cache and the network is not asked, so a start costs no download
// and works offline. The build writes BUILD below: its id and each file's hash.
// A new build is a new worker: it fetches its files in the background while the
// old one serves, every file checked against its hash, and takes over once no
// page of the game is open, so a running game never mixes two builds' files.
const BUILD = { id: 'unbuilt', files: {} };
const PREFIX = 'outpost16-';
const CACHE = PREFIX + BUILD.id;
const UNBUILT = 'outpost16';  // the one cache of the workers before builds had ids

self.addEventListener('install', (event) => {
  // no-cache: the browser's copy is used when the server confirms it (a 304), so the
  // files the page has just loaded are not sent a second time.
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.entries(BUILD.files).map(
    ([name, integrity]) => cache.add(new Request(name, { cache: 'no-cache', integrity }))))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n === UNBUILT || (n.startsWith(PREFIX) && n !== CACHE)).map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page comes under any address (its options ride in the query): one copy serves all.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
