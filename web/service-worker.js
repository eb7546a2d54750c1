// Offline play: this build's files, kept in a cache of this build's own, so that a second visit
// needs no network. The build fills in the version and the list (tools/web/service_worker.py):
// the version is a hash of every file's contents, so any change makes a new worker.
//
// A new build's worker fetches all its files, checks each against the build's hashes and only
// then stores them: a cache is whole or absent, and a server caught between two builds fails the
// install (it is tried again on a later visit) rather than mix them. It waits while a page of the
// older build is open, so a running game never gets a file of another build, until that page,
// on its title with its store written, asks it to take over and reloads; once active it
// deletes the older builds' caches, and it answers only from its own. Every answer from the cache
// is checked against its hash first: a damaged entry is dropped and the file fetched, and put
// back once what came matches. The game's progress lives in the page's IndexedDB, which this
// worker never touches. (The build leaves these comments out of sw.js.)
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const PREFIX = "orchard-chain-";
const CACHE = PREFIX + VERSION;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// The browser's HTTP cache first (the page has just loaded most files: no second download),
// then past it, when what it kept is an older build's file.
async function fetchChecked(path, hash) {
  for (const mode of ["default", "reload"]) {
    const response = await fetch(new Request(path, { cache: mode }));
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    if ((await sha256(await response.clone().arrayBuffer())) === hash) return response;
  }
  throw new Error(`${path} is not the file of build ${VERSION}`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const paths = Object.keys(FILES);
    const responses = await Promise.all(paths.map((path) => fetchChecked(path, FILES[path])));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(paths.map((path, i) => cache.put(path, responses[i])));
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

// A page on its title with its store written asks the waiting build to take over, then reloads.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
           .map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  // The page itself, whatever its address asks of the game ("?title", "?seed=N").
  if (request.mode === "navigate" && path === "") path = "index.html";
  else if (url.search !== "") return;
  if (!Object.prototype.hasOwnProperty.call(FILES, path)) return; // not the game's: the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(path);
    if (cached && (await sha256(await cached.clone().arrayBuffer())) === FILES[path]) return cached;
    if (cached) await cache.delete(path);
    const response = await fetch(request);
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil((async () => {
        if ((await sha256(await copy.clone().arrayBuffer())) === FILES[path]) {
          await cache.put(path, copy);
        }
      })());
    }
    return response;
  })());
});
