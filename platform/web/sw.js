// sw.js: the service worker that keeps both pages playable without a
// network after the first visit. The build writes the site's files and its
// version (a hash of their contents) in place of BUILD below, so a new build
// deployed is a new worker: it copies the new files into a cache of its own,
// takes over, and drops the old build's cache. A file of the site is answered
// from the cache, anything else from the network.
'use strict';
const BUILD = /* BUILD */ { version: 'unbuilt', files: {} };
const PREFIX = 'virusflood-site-';
const CACHE = PREFIX + BUILD.version;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files of this build, not of the last one.
  const requests = Object.keys(BUILD.files).map((name) => new Request(name, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The site's name of a request: its path inside the worker's scope, the
// folder itself being index.html; null for a request of anything else.
function siteName(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || 'index.html';
  return Object.prototype.hasOwnProperty.call(BUILD.files, name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = siteName(event.request);
  if (!name) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});
