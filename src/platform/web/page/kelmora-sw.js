// The site's service worker: the game starts and plays offline after one visit, and
// takes a new version as soon as one is served.
// Implements: the site's files kept in a cache, fetched on install; every request of
// the site is asked of the network first (revalidated, so a new version comes at
// once) and the answer kept, the kept one served when the network fails.
// Cannot: run where service workers are not allowed (plain http off localhost, a
// file opened from disk): the game then needs the network as any page does.
// Depends on: a browser with service workers and the Cache API. The records are in
// IndexedDB, which this never touches, so they outlive every update.
"use strict";

const cacheName = "kelmora-typing";
const siteFiles = [
    "./", "index.html", "kelmora.css", "kelmora-store.js", "kelmora-page.js", "kelmora-input.js",
    "kelmora-typing.js", "kelmora-typing.wasm", "icon.png", "manifest.webmanifest", "icons/kelmora-typing-256.png",
    "pictures/top.png", "pictures/game.png", "pictures/hiscore.png",
    "pictures/top@2x.png", "pictures/game@2x.png", "pictures/hiscore@2x.png",
    "fonts/kelmora-gothic.woff", "fonts/kelmora-mincho.woff", "fonts/metrics.json",
];

// Each file on its own: one that fails to come leaves the others kept.
self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(cacheName)
        .then((cache) => Promise.all(siteFiles.map((file) => cache.add(new Request(file, { cache: "no-cache" })).catch(() => {}))))
        .then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

async function networkFirst(request) {
    const cache = await caches.open(cacheName);
    try {
        const response = await fetch(request, { cache: "no-cache" });
        if (response.ok) await cache.put(request, response.clone());
        return response;
    } catch (error) {
        const kept = await cache.match(request, { ignoreSearch: true });
        if (kept) return kept;
        throw error;
    }
}
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(networkFirst(request));
});
