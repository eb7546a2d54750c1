// The page as an installed app, in Debian's Chromium: Chromium finds nothing missing to install
// it; a file damaged in the worker's cache is checked, fetched again and put back; after one
// visit, with the network gone, a reload starts the game, level 1 plays and a
// switch flipped offline is there after another offline reload; a rebuild (a copy of the page
// with its script and page altered and its service worker written again) made during a play is
// found when the page shows, installs while the old build plays on whole, and comes in when the
// player is back on the title: the page reloads into the new build whole, with the progress
// (the play's win too) kept and the old build's cache gone.
//
//   node offline.mjs PAGE_DIR OUT_DIR SERVICE_WORKER_TOOL
import { endPlay, openPhone, startLevel1 } from "./page.mjs";
import { dragLongestChain } from "./board.mjs";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";

const [pageDir, out, workerTool] = process.argv.slice(2);
const SOUND = [270, 1040]; // the title's sound switch, in design pixels
const PLAY = [360, 860];
const TILE_1 = [114, 266];
const TUTORIAL_OK = [360, 928];
const DAMAGED = ["index.html", "orchard-chain.js", "orchard-chain.wasm", "orchard-chain.data",
                 "late/art/pictures.json", "late/audio/click.opus"];

// A copy of the page, served on 127.0.0.1 (a secure origin for a service worker), so that the
// test can rebuild it.
const site = mkdtempSync(join(tmpdir(), "orchard-offline-"));
cpSync(pageDir, site, { recursive: true });
// The files by their plain names: the page's list of them named by their hash.
const listed = /window\.orchardFiles = (\{.*?\});/.exec(readFileSync(join(site, "index.html"), "utf8"));
const named = (file) => (listed ? JSON.parse(listed[1])[file] : null) || file;
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".png": "image/png", ".json": "application/json", ".ogg": "audio/ogg",
                ".webmanifest": "application/manifest+json" };
const server = createServer((request, response) => {
  let path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  if (path.endsWith("/")) path += "index.html";
  try {
    const body = readFileSync(join(site, path));
    response.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const profile = mkdtempSync(join(tmpdir(), "orchard-offline-profile-"));
// Counts the page's own checks for a new build.
function countUpdates() {
  window.updatesAsked = 0;
  const update = ServiceWorkerRegistration.prototype.update;
  ServiceWorkerRegistration.prototype.update = function () {
    window.updatesAsked += 1;
    return update.call(this);
  };
}
const phone = await openPhone(out, { profile, init: countUpdates });
const { page, lines, shot, tap, until, started, frames, report } = phone;
const context = page.context();
const title = (what) => until(what, (r) => r.scene === "HomeScene", 20000);
const flip = async (what) => {
  const from = (await title(what)).sound;
  await tap(...SOUND);
  return (await until(what, (r) => r.sound !== from, 3000)).sound;
};
// The worker that controls the page and the caches the origin holds.
const offlineState = () => page.evaluate(async () => ({
  controlled: !!navigator.serviceWorker.controller,
  caches: await caches.keys(),
  rebuilt: window.orchardRebuilt === true,
  page: document.querySelector('meta[name="build"]') ? "rebuilt" : "built"
}));
// Until test (run in the page, with arg) answers something true, or `expected` when given.
const waitFor = async (what, test, arg, expected) => {
  // A guard against a hang, not a budget: a new worker on a two-core machine took over a minute.
  const end = Date.now() + 300000;
  for (;;) {
    const state = await page.evaluate(test, arg).catch(() => false);
    if (expected === undefined ? state : state === expected) return;
    if (Date.now() > end) {
      const workers = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const w = (x) => (x ? x.state : "none");
        return r ? `installing ${w(r.installing)}, waiting ${w(r.waiting)}, active ${w(r.active)}`
                 : "no registration";
      }).catch((e) => String(e));
      throw new Error(`${what}: never happened (${workers})`);
    }
    await page.waitForTimeout(200);
  }
};

let failed = false;
try {
  await page.goto(url + "?title").then(started);
  const cdp = await context.newCDPSession(page);
  // The manifest is fetched when asked for: its errors and the page's come after.
  const { errors: manifestErrors } = await cdp.send("Page.getAppManifest");
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  const problems = [...manifestErrors.map((e) => e.message),
                    ...installabilityErrors.map((e) => e.errorId)];
  if (problems.length) throw new Error(`the page is not installable: ${problems.join("; ")}`);
  console.log("web: Chromium finds the page installable");
  // The richer install dialog's parts: an id, one window of the game a launch opens, the narrow
  // and wide screenshots, a maskable icon that bleeds to its edges, an opaque touch icon.
  const { data } = await cdp.send("Page.getAppManifest");
  const manifest = JSON.parse(data);
  const forms = (manifest.screenshots || []).map((s) => s.form_factor).sort().join(",");
  const maskable = (manifest.icons || []).find((i) => i.purpose === "maskable");
  const touch = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').getAttribute("href"));
  const opaque = (file) => execFileSync("identify", ["-format", "%[opaque] %w", join(pageDir, file)]).toString().toLowerCase();
  const problemsOfInstall = [
    !manifest.id && "no id",
    (manifest.launch_handler || {}).client_mode !== "focus-existing" && "no focus-existing launch",
    forms !== "narrow,wide" && `screenshots ${forms}`,
    (!maskable || opaque(maskable.src) !== "true 512") && "no opaque maskable 512 icon",
    opaque(touch) !== "true 180" && `touch icon ${touch}: ${opaque(touch)}`,
  ].filter(Boolean);
  if (problemsOfInstall.length) throw new Error(`the install dialog: ${problemsOfInstall.join("; ")}`);
  console.log("web: the manifest has its id, one window, narrow and wide screenshots, and opaque maskable and touch icons");

  await waitFor("the service worker's cache", async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && registration.active.state === "activated");
  });
  const first = await offlineState();
  if (first.caches.length !== 1) throw new Error(`caches after one visit: ${first.caches}`);

  // A damaged entry of the cache (each file of the table in turn, through the Cache API): the
  // next visit runs the game whole all the same, and the cache holds the good file again.
  for (const file of DAMAGED.map(named)) {
    await page.evaluate(async (file) => {
      const cache = await caches.open((await caches.keys())[0]);
      await cache.put(file, new Response("damaged"));
    }, file);
    await page.goto(url + "?title").then(started);
    await title(`the title with ${file} damaged in the cache`);
    await waitFor(`the pictures with ${file} damaged in the cache`, () => Module.art.completeAt > 0);
    const good = createHash("sha256").update(readFileSync(join(site, file))).digest("hex");
    await waitFor(`${file} good again in the cache`, async (file) => {
      const cached = await (await caches.open((await caches.keys())[0])).match(file);
      if (!cached) return false;
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", await cached.arrayBuffer()));
      return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
    }, file, good);
    console.log(`web: ${file} damaged in the cache: the game ran, and the cache has it whole again`);
  }

  await context.setOffline(true);
  await page.goto(url + "?board&seed=24301").then(started);
  if (!(await offlineState()).controlled) throw new Error("the offline page is not the worker's");
  await title("the title offline");
  await tap(...PLAY);
  await until("the map offline", (r) => r.scene === "MapsScene", 5000);
  await page.waitForTimeout(800);
  await tap(...TILE_1);
  await until("level 1 offline", (r) => r.scene === "PlayScene", 5000);
  await page.waitForTimeout(800);
  await tap(...TUTORIAL_OK); // the tutorial's first visit; later ones start the countdown at once
  await until("the countdown offline", (r) => r.state === 0, 5000);
  const length = await dragLongestChain(phone);
  const scored = await until("a score offline", (r) => r.score > 0, 5000);
  await shot("offline-play");
  console.log(`web: offline, level 1 played: a chain of ${length} scored ${scored.score}`);
  await page.goto(url + "?title").then(started);
  const flipped = await flip("a flip offline");
  await page.waitForTimeout(1000); // flushed
  await page.reload().then(started);
  if ((await title("the title after an offline reload")).sound !== flipped) {
    throw new Error("the switch flipped offline was lost");
  }
  console.log("web: offline reloads start the game and keep the progress");
  await context.setOffline(false);

  // A rebuild while a play of the old build is under way: a changed page and script, and a
  // service worker written for them.
  await page.goto(url + "?title").then(started);
  await startLevel1(phone);
  appendFileSync(join(site, named("orchard-chain.js")), "\nwindow.orchardRebuilt = true;\n");
  const index = join(site, "index.html");
  writeFileSync(index, readFileSync(index, "utf8").replace("<head>",
                                                           '<head><meta name="build" content="2">'));
  execFileSync("python3", [workerTool, site]);
  // The page looks for a new build whenever it shows (it is told so here as the browser tells
  // it; headless pages never hide). The browser may find it first by itself; told again while
  // no new worker is on its way, so that a check put off on a busy machine does not hang the test.
  await waitFor("a check for a new build when the page showed", () => {
    document.dispatchEvent(new Event("visibilitychange"));
    return window.updatesAsked > 0;
  });
  await waitFor("the new build's worker", async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration) return false;
    if (registration.waiting) return true;
    const now = Date.now();
    if (!registration.installing && !(now < (window.orchardAskedAt || 0) + 3000)) {
      window.orchardAskedAt = now;
      document.dispatchEvent(new Event("visibilitychange"));
    }
    return false;
  });
  // Never in the middle of a play: the old build plays on, and its win is stored.
  await frames(120);
  const during = await offlineState();
  if (during.rebuilt || during.page !== "built" || (await report()).scene !== "PlayScene") {
    throw new Error(`the new build came in the middle of a play: ${JSON.stringify(during)}`);
  }
  const won = await endPlay(phone, 0);
  await page.evaluate(() => history.back()); // the result to the map
  await until("the map after the win", (r) => r.scene === "MapsScene", 5000);
  await page.evaluate(() => history.back()); // the map to the title, where the new build comes in
  await waitFor("the new build on the title", () => window.orchardRebuilt === true);
  await started();
  const after = await offlineState();
  if (!after.rebuilt || after.page !== "rebuilt") {
    throw new Error(`the title did not reload into the new build: ${JSON.stringify(after)}`);
  }
  if (after.caches.length !== 1 || after.caches[0] === first.caches[0]) {
    throw new Error(`caches after the rebuild: ${after.caches} (before: ${first.caches})`);
  }
  const kept = await title("the new build's title");
  if (kept.sound !== flipped || kept.stars1 !== won.stars1 || kept.best1 !== won.best1) {
    throw new Error(`the new build lost the progress: ${JSON.stringify(kept)}, won ${JSON.stringify(won)}`);
  }
  await shot("rebuilt");
  console.log("web: a rebuild found when the page showed came in on the title after the play, progress kept");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-30).join("\n"));
}
await phone.close();
server.close();
for (const folder of [site, profile]) rmSync(folder, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
