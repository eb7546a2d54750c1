// A hidden page is silent: its audio context is suspended when the page hides or leaves (its
// clock stops) and runs again when it shows. Headless Chromium keeps every page visible, so the
// page is told it is hidden as the browser tells it: visibilityState and its event, pagehide.
//
//   node hidden.mjs URL OUT_DIR
import { openPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const phone = await openPhone(out);
const { page, lines, until, started, tap } = phone;
const audio = () => page.evaluate(() => {
  const ctx = Module.SDL2 && Module.SDL2.audioContext;
  return ctx ? { state: ctx.state, time: ctx.currentTime } : { state: "none", time: 0 };
});
const audioIs = async (what, state) => {
  const end = Date.now() + 5000;
  for (let a = await audio(); a.state !== state; a = await audio()) {
    if (Date.now() > end) throw new Error(`${what}: the audio is ${a.state}, not ${state}`);
    await page.waitForTimeout(50);
  }
};
const tell = (event) => page.evaluate((event) => {
  const hidden = event === "hide";
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => hidden ? "hidden" : "visible" });
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
  if (event === "pagehide" || event === "pageshow") {
    window.dispatchEvent(new PageTransitionEvent(event, { persisted: true }));
  } else {
    document.dispatchEvent(new Event("visibilitychange"));
  }
}, event);
let failed = false;
try {
  await page.goto(url + "?title");
  await started();
  await until("the music", (r) => r.scene === "HomeScene" && r.musicPlaying === 1, 30000);
  await tap(600, 200); // a gesture, which starts the sound
  await audioIs("after a tap", "running");
  for (const [hide, show] of [["hide", "show"], ["pagehide", "pageshow"]]) {
    await tell(hide);
    await audioIs(`after ${hide}`, "suspended");
    const { time } = await audio();
    await page.waitForTimeout(500);
    if ((await audio()).time !== time) throw new Error(`after ${hide} the audio clock runs on`);
    await tell(show);
    await audioIs(`after ${show}`, "running");
  }
  console.log("web: the audio was suspended while the page was hidden or left, and resumed");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-20).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
