// The loading after the first frame on a slow phone: Chromium's main thread slowed four times
// (CDP's CPU throttling), the page loaded afresh. The loading must not hold the title back: it
// takes a tap (the play button opens the map) within twice the smallest SDL2 page's first frame
// after the game's own first frame (the baseline measured in the same run, same throttling,
// medians of three; the ratio to the baseline alone is printed too). The tap is the page's own,
// made in the first task after its first frame (below); one from this test, which has to see
// the first frame through the throttled page first, landed 0.9 baselines later. While the
// pictures come in, no
// frame of the game and no task of the pictures' rasterising may take over 50 ms of the page's
// own time (measured in the page, web/art.js). The frames before the last sound is in are left
// out: the sounds are decoded one a frame, a loading of their own.
//
// A machine busy with other work stretches a few frames or tasks at random, and the first piece
// of a picture with a blur or letters costs 30-50 ms of its own at this slowing; a stall of the
// loading itself (a whole atlas page decoded and uploaded in one frame, as the pages once were)
// recurs with every page and every sound, frame after frame. So the test allows as many over
// 50 ms as one in twenty-five of the frames and of the tasks, and at least five (a two-core
// machine running the page and its test showed three): a loading that stalls fails by far, a
// busy machine passes.
//
//   node loading.mjs URL OUT_DIR
import { openPhone, tapInPage } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const RATE = 4, LIMIT_MS = 50;

// The game's page taps the title's play button from inside, in the first task after its first
// frame, as a finger that was waiting for the title would: the time of that tap is the page's
// own. A tap sent from here comes later by the round trips through the throttled page that this
// test needs to see the first frame at all, and the baseline's first frame pays for none of them.
const TAP_AT_FIRST_FRAME = `
  const tapInPage = ${tapInPage.toString()};
  let shown;
  Object.defineProperty(window, "firstFrameAt", {
    configurable: true,
    get: () => shown,
    set: (at) => {
      shown = at;
      setTimeout(() => {
        window.titleTapAt = performance.now();
        tapInPage([360, 860]);
      }, 0);
    },
  });
`;

async function throttled(address, init) {
  const phone = await openPhone(out, init ? { init } : {});
  await phone.cdp.send("Emulation.setCPUThrottlingRate", { rate: RATE });
  await phone.page.goto(address);
  await phone.page.waitForFunction(() => window.firstFrameAt !== undefined, null,
                                   { timeout: 120000 });
  return phone;
}

async function baselineFirstFrame() {
  const phone = await throttled(url + "baseline/");
  try {
    return await phone.page.evaluate(() => window.firstFrameAt);
  } finally {
    await phone.close();
  }
}

// The time after navigation of the page's own tap on play at its first frame, if that opened the
// map; else of the first tap from here that did.
async function titleTakesATap(phone) {
  await phone.page.waitForFunction(() => window.titleTapAt !== undefined, null, { timeout: 60000 });
  const own = await phone.page.evaluate(() => window.titleTapAt);
  if (await phone.until("the map", (r) => r.scene === "MapsScene", 8000).then(() => true, () => false)) {
    return own;
  }
  console.log("the page's own tap at the first frame did not open the map; tapping from here");
  await phone.page.waitForFunction(
    () => JSON.parse(Module.UTF8ToString(Module._orchard_report())).scene === "HomeScene",
    null, { polling: "raf", timeout: 60000 });
  for (;;) {
    const at = await phone.page.evaluate(() => performance.now());
    await phone.tap(360, 860);
    // The map opens after a fade: a tap that took shows within a few seconds.
    const opened = await phone.until("the map", (r) => r.scene === "MapsScene", 8000)
      .then(() => true, () => false);
    if (opened) return at;
    if (at > 60000) throw new Error("the title's play button never opened the map");
  }
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const over = (xs) => xs.filter((x) => x > LIMIT_MS);
const allowed = (n) => Math.max(5, Math.floor(n / 25));
let failed = false;
const baseline = [], firstFrames = [], taps = [];
let phone = null;
try {
  for (let i = 0; i < 3; ++i) {
    baseline.push(await baselineFirstFrame());
    if (phone) await phone.close();
    phone = await throttled(url + "?title&seed=24301", TAP_AT_FIRST_FRAME);
    firstFrames.push(await phone.page.evaluate(() => window.firstFrameAt));
    taps.push(await titleTakesATap(phone));
  }
  const base = median(baseline), tap = median(taps), first = median(firstFrames);
  console.log(`web loading at ${RATE}x: first frame ${first.toFixed(0)} ms, the title takes a ` +
              `tap at ${tap.toFixed(0)} ms, baseline first frame ${base.toFixed(0)} ms ` +
              `(medians of 3), ratio ${(tap / base).toFixed(2)}`);
  if (tap - first > 2 * base) {
    failed = true;
    console.log(`FAIL: the title took a tap ${(tap - first).toFixed(0)} ms after the first frame`);
  }
  // The last load stays on the map while the rest of the pictures come in.
  await phone.page.waitForFunction(() => Module.art.left === 0, null, { timeout: 600000 });
  await phone.shot("loaded-map");
  const art = await phone.page.evaluate(() => ({
    // The first frame is drawn before the browser's loop starts: these are the ones after it,
    // from the one after the last sound.
    frames: Array.from(Module.art.work.subarray(Module.art.soundsInAt || 0,
                                                Math.min(Module.art.frames, Module.art.work.length))),
    soundsInAt: Module.art.soundsInAt,
    tasks: Module.art.tasks, done: Module.art.completeAt, slow: Module.art.slow }));
  console.log("slow pieces: " + JSON.stringify(art.slow));
  const slowFrames = over(art.frames), slowTasks = over(art.tasks);
  console.log(`web loading at ${RATE}x: all pictures in at ${art.done.toFixed(0)} ms; ` +
              `the sounds in after frame ${art.soundsInAt}, then ${art.frames.length} frames, worst ${Math.max(...art.frames).toFixed(1)} ms, ` +
              `${slowFrames.length} over ${LIMIT_MS} ms; ${art.tasks.length} rasterising tasks, ` +
              `worst ${Math.max(...art.tasks).toFixed(1)} ms, ${slowTasks.length} over ${LIMIT_MS} ms`);
  if (slowFrames.length > allowed(art.frames.length) || slowTasks.length > allowed(art.tasks.length)) {
    failed = true;
    console.log(art.frames.map((x, i) => [i, x.toFixed(0)]).filter((p) => p[1] > LIMIT_MS).join(" "));
    console.log(`FAIL: the loading stalls: frames ${slowFrames.map((x) => x.toFixed(0))}, ` +
                `tasks ${slowTasks.map((x) => x.toFixed(0))}`);
  }
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  if (phone) console.log(phone.lines.slice(-30).join("\n"));
}
if (phone) await phone.close();
process.exit(failed ? 1 : 0);
