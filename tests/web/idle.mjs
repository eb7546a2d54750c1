// A still screen is not drawn again: the title after its intro and a paused play draw no frame
// in WebGL (its draw calls counted in each animation frame), while a running play does. The
// page's busy time on the still title is printed beside a blank page's.
//
//   node idle.mjs URL OUT_DIR
import { openPhone, startLevel1 } from "./page.mjs";

const [url, out] = process.argv.slice(2);

// Counts the animation frames and those in which the game's WebGL context drew.
function countDraws() {
  window.drawn = { frames: 0, drew: 0 };
  let drew = false;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const gl = getContext.apply(this, args);
    if (gl && !gl.counted && /webgl/.test(args[0])) {
      gl.counted = true;
      for (const name of ["drawArrays", "drawElements", "clear"]) {
        const call = gl[name];
        gl[name] = function (...a) { drew = true; return call.apply(this, a); };
      }
    }
    return gl;
  };
  const tick = () => {
    window.drawn.frames += 1;
    if (drew) window.drawn.drew += 1;
    drew = false;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const phone = await openPhone(out, { init: countDraws });
const { page, cdp, lines, frames, until, started, tap } = phone;
await cdp.send("Performance.enable");
const busy = async () => {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
};
// Frames drawn over the next n animation frames, and the page's busy time over them.
const measure = async (n) => {
  const from = await page.evaluate(() => ({ ...window.drawn }));
  const t0 = await busy(), w0 = Date.now();
  await page.waitForFunction((end) => window.drawn.frames >= end, from.frames + n, { timeout: 60000 });
  const to = await page.evaluate(() => ({ ...window.drawn }));
  const seconds = (Date.now() - w0) / 1000;
  return { frames: to.frames - from.frames, drew: to.drew - from.drew,
           busyPerSecond: (await busy() - t0) / seconds };
};
const ms = (s) => `${Math.round(1000 * s)} ms of work a second`;
let failed = false;
try {
  await page.goto(url);
  await started();
  await until("the title", (r) => r.scene === "HomeScene", 30000);
  await frames(300); // the intro, the pictures and the sounds are in
  const title = await measure(120);
  await page.goto("about:blank");
  await page.waitForTimeout(2000);
  const t0 = await busy();
  await page.waitForTimeout(2000);
  const blank = (await busy() - t0) / 2;
  console.log(`web: the still title drew ${title.drew} of ${title.frames} frames, ` +
              `${ms(title.busyPerSecond)} (a blank page: ${ms(blank)})`);
  if (title.drew > 0) throw new Error(`the still title drew ${title.drew} frames`);

  await page.goto(url + "?title");
  await started();
  await startLevel1(phone);
  const playing = await measure(60);
  await page.evaluate(() => history.back());
  await until("the pause", (r) => r.state === 1, 5000);
  await frames(60); // the pause panel has come in
  const paused = await measure(120);
  console.log(`web: a running play drew ${playing.drew} of ${playing.frames} frames, ` +
              `a paused one ${paused.drew} of ${paused.frames}`);
  if (playing.drew < playing.frames / 2) throw new Error("the running play was not drawn");
  if (paused.drew > 0) throw new Error(`the paused play drew ${paused.drew} frames`);
  const before = await page.evaluate(() => window.drawn.drew);
  await tap(270, 760); // the pause panel's sound switch: a press shows at once
  if (await page.evaluate(() => window.drawn.drew) === before) throw new Error("the press was not drawn");
  console.log("web: still screens draw no frame, a play and a press do");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-20).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
