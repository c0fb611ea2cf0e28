// The service worker: the site's files from a cache named by the build's
// version, so the game starts offline after the first visit. A new build
// has a new version: it caches its files, takes over and deletes the old
// cache. Saves live in IndexedDB, which no cache change touches.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "harrowmere-" + VERSION;
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("harrowmere-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The cached copy first; the network for what the cache lacks. The page
// itself comes from the network when it can, so a new build is seen at once.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() => caches.match("./", { cacheName: CACHE })));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true }).then((hit) => hit || fetch(request)));
});
