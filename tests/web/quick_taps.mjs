// Quick taps in the page: touchstart and touchend dispatched in one animation frame, as a
// browser delivers a short touch, must each count. The title's sound switch is tapped three
// times (each tap must flip it), the title's play button once (the map must open) and level 1's
// tile once (its play must open).
//
//   node quick_taps.mjs URL OUT_DIR
import { openPhone, tapInPage } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const { page, lines, shot, report, until, started, close } = await openPhone(out);
const SOUND = [270, 1040]; // in design pixels, 720 x 1280 from the top-left
const PLAY = [360, 860];
const TILE_1 = [114, 266];

const tapInOneFrame = (x, y) => page.evaluate(tapInPage, [x, y]);

let failed = false;
try {
  await page.goto(url + "?title").then(started);
  let sound = (await until("the title", (r) => r.scene === "HomeScene", 20000)).sound;
  for (let i = 1; i <= 3; ++i) {
    await tapInOneFrame(...SOUND);
    sound = (await until(`quick tap ${i} flipping the sound switch`, (r) => r.sound !== sound,
                         5000)).sound;
  }
  console.log("web: three quick taps flipped the sound switch three times");
  await tapInOneFrame(...PLAY);
  await until("the map after a quick tap on play", (r) => r.scene === "MapsScene", 5000);
  // The map lays out its pages on its first frame.
  await page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(done))));
  await tapInOneFrame(...TILE_1);
  await until("level 1 after a quick tap on its tile", (r) => r.scene === "PlayScene", 5000);
  console.log("web: quick taps opened the map and level 1");
  await shot("level-1");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-30).join("\n"));
}
await close();
process.exit(failed ? 1 : 0);
