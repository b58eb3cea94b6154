// Offline cache: once the game has been opened, it starts without a
// network. Files come from the cache at once and are refreshed from the
// network behind it, so a new version shows on the next start.
"use strict";
const CACHE = "fireline-v1";
const FILES = ["./", "index.html", "page.css", "shell.js", "fireline.js", "fireline.wasm", "fireline.data",
  "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const key = new URL(request.url);
    key.search = "";  // the query is the game's command line, not another file
    const cached = await cache.match(key.href);
    const fresh = fetch(request).then((response) => {
      if (response.ok) cache.put(key.href, response.clone());
      return response;
    });
    if (cached) {
      event.waitUntil(fresh.catch(() => {}));
      return cached;
    }
    return fresh;
  }));
});
