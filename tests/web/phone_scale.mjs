// A phone of 3 screen pixels per CSS pixel (390 x 844 CSS pixels): the canvas draws at 2 at most
// (780 x 1688 pixels, not 1170 x 2532), and taps still land where the buttons are drawn — the
// title's play, level 1's tile, the tutorial's close — until the countdown runs. Saves
// OUT_DIR/title.png and OUT_DIR/play.png.
//
//   node phone_scale.mjs URL OUT_DIR
import { openTallPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const { page, lines, shot, tapPoint, until, started, close } = await openTallPhone(out);
let failed = false;
try {
  await page.goto(url + "?title").then(started);
  await until("the title", (r) => r.scene === "HomeScene", 20000);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  const scale = Math.max(canvas.width / canvas.cssWidth, canvas.height / canvas.cssHeight);
  if (scale > 2 || scale < 1.9) {
    throw new Error(`the canvas draws at ${scale.toFixed(2)} pixels per CSS pixel: ${JSON.stringify(canvas)}`);
  }
  console.log(`web: at 3 screen pixels per CSS pixel the canvas is ${canvas.width} x ${canvas.height}`);
  await page.waitForTimeout(1500);
  await shot("title");
  await tapPoint(195, 577); // play
  await until("the map", (r) => r.scene === "MapsScene", 5000);
  await page.waitForTimeout(1000);
  await tapPoint(62, 223); // level 1
  await until("the play", (r) => r.scene === "PlayScene", 5000);
  await page.waitForTimeout(1000);
  await tapPoint(195, 578); // the tutorial's close control
  await until("the countdown", (r) => r.state === 0 && r.tutorialSeen === 1, 5000);
  await page.waitForTimeout(1500);
  await shot("play");
  console.log("web: taps on the play button, a level's tile and the tutorial landed");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-40).join("\n"));
}
await close();
process.exit(failed ? 1 : 0);
