// The page's service worker: the page's files kept in a cache at the first visit, so that the game
// installs and plays offline. Every request goes to the network first, so that a new build is
// taken up at once, and to the cache when the network fails.
'use strict';
const kCache = 'porssipeli';
const kFiles = [
  './', 'index.html', 'page_display.js', 'page_texts.js', 'page_store.js', 'page_reader.js', 'page.js',
  'porssipeli.js', 'porssipeli.wasm', 'manifest.webmanifest',
  'icons/32.png', 'icons/192.png', 'icons/480.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's own files only: key scripts and the like are no business of the cache.
  const path = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  const own = path === '' || kFiles.includes(path);
  if (!own) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(path === '' ? './' : path, response.clone());
      return response;
    } catch (e) {
      const kept = await cache.match(path === '' ? './' : path);
      if (kept) return kept;
      throw e;
    }
  })());
});
