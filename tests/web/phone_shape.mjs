// The page on a phone's own shape: on a notched phone (its safe-area insets emulated) the game
// lies within the safe area, every button of it too; turned on its side, a phone shows a hint
// to turn it upright, and a play under way pauses; a new pixel ratio without a resize (the
// window moved to another screen) redraws the canvas at it. Shots: notched.png, landscape.png.
//
//   node phone_shape.mjs URL OUT_DIR
import { openPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };
const phone = await openPhone(out, { viewport: { width: 390, height: 844, scale: 3 } });
const { page, cdp, lines, until, started, frames, shot } = phone;
const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
let failed = false;
try {
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: INSETS });
  await page.goto(url + "?title");
  await started();
  // Pressed through the page's buttons: the page's taps in design pixels assume a whole-page canvas.
  const press = async (name) => {
    await page.waitForSelector(`#buttons button[aria-label="${name}"]`, { timeout: 10000 });
    await page.evaluate((name) => document.querySelector(`#buttons button[aria-label="${name}"]`).click(), name);
  };
  await until("the title", (r) => r.scene === "HomeScene", 20000);
  await press("Play");
  await press("Level 1, 0 stars");
  await until("level 1", (r) => r.scene === "PlayScene", 5000);
  await press("Close"); // the tutorial's first visit
  await until("the countdown", (r) => r.state === 0 && r.tutorialSeen === 1, 5000);
  await frames(60);
  const placed = await page.evaluate(() => ({
    canvas: document.getElementById("canvas").getBoundingClientRect().toJSON(),
    buttons: Array.from(document.querySelectorAll("#buttons button"), (b) => b.getBoundingClientRect().toJSON())
  }));
  const bottom = 844 - INSETS.bottom;
  if (placed.canvas.top !== INSETS.top || placed.canvas.bottom !== bottom) {
    throw new Error(`the canvas is not within the safe area: ${JSON.stringify(placed.canvas)}`);
  }
  const under = placed.buttons.filter((b) => b.top < INSETS.top || b.bottom > bottom);
  if (!placed.buttons.length || under.length) throw new Error(`buttons under the bars: ${JSON.stringify(under)}`);
  await shot("notched");
  console.log(`web: on a notched phone the game and its ${placed.buttons.length} buttons are within the safe area`);

  if (await turnShown()) throw new Error("the hint to turn the phone shows upright");
  await page.setViewportSize({ width: 844, height: 390 });
  await until("the play paused on its side", (r) => r.state === 1, 5000);
  if (!(await turnShown())) throw new Error("no hint to turn the phone on its side");
  await shot("landscape");
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display === "none");
  console.log("web: on its side the phone says to turn it upright and the play pauses");

  const width = () => page.evaluate(() => document.getElementById("canvas").width);
  await page.waitForFunction(() => document.getElementById("canvas").width === 780, null, { timeout: 5000 })
      .catch(async () => { throw new Error(`upright again, the canvas is ${await width()} pixels wide, not 780`); });
  const before = await width();
  await cdp.send("Emulation.setDeviceMetricsOverride",
                 { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
  await page.waitForFunction((w) => document.getElementById("canvas").width !== w, before,
                             { timeout: 5000 }).catch(() => {});
  const after = await width();
  if (after !== 390) throw new Error(`at 1 pixel per CSS pixel the canvas is ${after} pixels wide (was ${before})`);
  console.log(`web: a new pixel ratio redrew the canvas at it (${before} -> ${after} pixels wide)`);
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-20).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
