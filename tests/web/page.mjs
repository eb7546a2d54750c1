// A phone's page in Debian's Chromium for the web tests: touch enabled, the console kept, the
// game's report read back, and real touch events in the game's design pixels.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";

// A quick tap run inside the page: touchstart and touchend from one synchronous script, at
// [x, y] in design pixels, so no animation frame can run between them. Self-contained, for
// page.evaluate(tapInPage, [x, y]) and for init scripts (as its source).
export function tapInPage([x, y]) {
  const canvas = document.getElementById("canvas");
  const r = canvas.getBoundingClientRect();
  const px = r.left + x * r.width / 720, py = r.top + y * r.height / 1280;
  const touch = new Touch({ identifier: 1, target: canvas, clientX: px, clientY: py,
                            pageX: px, pageY: py, screenX: px, screenY: py });
  const send = (type, touches) => canvas.dispatchEvent(new TouchEvent(type, {
    bubbles: true, cancelable: true, touches, targetTouches: touches, changedTouches: [touch] }));
  send("touchstart", [touch]);
  send("touchend", []);
}

// options.args: more Chromium switches; options.init: a script run in the page before its own;
// options.viewport: another phone, { width, height } in CSS pixels and its pixels per CSS pixel;
// options.profile: see below.
export async function openPhone(out, options = {}) {
  mkdirSync(out, { recursive: true });
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-gl=swiftshader",
                "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  args.push(...(options.args || []));
  
  const phone = options.viewport || { width: 360, height: 640, scale: 2 };
  const W = phone.width, H = phone.height; // a phone's portrait viewport, in CSS pixels
  // The service worker only where a test asks for a profile: elsewhere every file comes from
  // the server, where a test's routes can hold it back.
  const device = { viewport: { width: W, height: H }, deviceScaleFactor: phone.scale,
                   hasTouch: true, isMobile: true,
                   serviceWorkers: options.profile ? "allow" : "block" };
  // options.profile: a folder for a browser profile of its own (not an incognito one, which
  // Chromium will not install a page from), with the page's service worker.
  const browser = options.profile
      ? await chromium.launchPersistentContext(options.profile,
                                               { executablePath, args, headless: true, ...device })
      : await chromium.launch({ executablePath, args, headless: true });
  const context = options.profile ? browser : await browser.newContext(device);
  // The game's test hooks (ending a play) work only in a page opened for a test.
  await context.addInitScript(() => { window.orchardTest = true; });
  if (options.init) await context.addInitScript(options.init);
  const page = options.profile ? context.pages()[0] || await context.newPage() : await context.newPage();
  const close = () => browser.close();
  return { ...await controls(page, W, H, out), close };
}

// Another tab of the phone's browser, on the same storage, with the same controls (its close
// closes the tab alone).
export async function openTab(phone) {
  const page = await phone.page.context().newPage();
  const { width, height } = page.viewportSize();
  return { ...await controls(page, width, height, phone.out), close: () => page.close() };
}

// The console, screenshots, touches and the game's report of one page of W x H CSS pixels.
async function controls(page, W, H, out) {
  const lines = [];
  page.on("console", (m) => { lines.push(m.text()); });
  page.on("pageerror", (e) => { lines.push("pageerror " + e.message); });
  
  // Design pixels (720 x 1280 from the top-left) to the page's CSS pixels.
  const at = (x, y) => [x * W / 720, y * H / 1280];
  const shot = async (name) => { await page.screenshot({ path: `${out}/${name}.png` }); };
  // Real touch events, as a finger makes them: down, moves, up, each in its own frame or more.
  const cdp = await page.context().newCDPSession(page);
  const touch = async (type, x, y) => {
    const [px, py] = at(x, y);
    await cdp.send("Input.dispatchTouchEvent",
                   { type, touchPoints: type === "touchEnd" ? [] : [{ x: px, y: py, id: 1 }] });
  };
  const tap = async (x, y) => {
    await touch("touchStart", x, y);
    await page.waitForTimeout(120);
    await touch("touchEnd", x, y);
    await page.waitForTimeout(300);
  };
  
  const report = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._orchard_report())));
  const until = async (what, test, ms) => {
    const end = Date.now() + ms;
    for (;;) {
      const r = await report().catch(() => ({}));
      if (test(r)) return r;
      if (Date.now() > end) throw new Error(`${what}: never happened; last report ${JSON.stringify(r)}`);
      await page.waitForTimeout(100);
    }
  };
  // Until the game has drawn n more frames (web/art.js counts them).
  const frames = async (n) => {
    const from = await page.evaluate(() => Module.art.frames);
    await page.waitForFunction((end) => Module.art.frames >= end, from + n, { timeout: 120000 });
  };
  // Until no change of the store is on its way to IndexedDB.
  const stored = (what) => until(what, (r) => r.storing === 0, 20000);
  const started = async () => {
    const t0 = Date.now();
    await page.waitForFunction(() => document.getElementById("cover").style.display === "none",
                               null, { timeout: 120000 });
    return Date.now() - t0;
  };
  return { page, cdp, lines, shot, touch, tap, report, until, frames, stored, started, out };
}

// A 390 x 844 phone of 3 pixels per CSS pixel. Its tapPoint takes the phone's own CSS points; the
// page's tap takes design pixels of a 720 x 1280 screen.
export const TALL_PHONE = { width: 390, height: 844, scale: 3 };
export async function openTallPhone(out) {
  const phone = await openPhone(out, { viewport: TALL_PHONE });
  const tapPoint = (x, y) =>
    phone.tap(x * 720 / TALL_PHONE.width, y * 1280 / TALL_PHONE.height);
  return { ...phone, tapPoint };
}

// Level 1 from the title or the map to its countdown (the tutorial closed on its first visit),
// then, with endPlay, to its end: the countdown runs out at once, the play ending with `more`
// points past the target (a loss when below it). Both answer the game's report.
const PLAY = [360, 860], TILE_1 = [114, 266], TUTORIAL_OK = [360, 928];
export async function startLevel1(tab) {
  const at = await tab.until("the title or the map",
                             (r) => r.scene === "HomeScene" || r.scene === "MapsScene", 20000);
  if (at.scene === "HomeScene") await tab.tap(...PLAY);
  await tab.until("the map", (r) => r.scene === "MapsScene", 5000);
  await tab.frames(60); // the map has come in
  await tab.tap(...TILE_1);
  await tab.until("level 1", (r) => r.scene === "PlayScene", 5000);
  await tab.frames(60);
  if ((await tab.report()).tutorialSeen !== 1) await tab.tap(...TUTORIAL_OK);
  return tab.until("the countdown", (r) => r.state === 0 && r.tutorialSeen === 1, 5000);
}
export async function endPlay(tab, more) {
  const { target } = await tab.report();
  await tab.page.evaluate((score) => Module._orchard_end_play(score), target + more);
  return tab.until("the play's result", (r) => r.state === (more < 0 ? 2 : 3), 5000);
}
