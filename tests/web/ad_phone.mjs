// The full-screen ad on a tall phone (390 x 844 CSS pixels, 3 pixels each), as a returning
// player meets it: the title, level 1, its tutorial closed, the countdown run out (the player
// made one for whom an ad is due), and the ad once the lose panel is in, a second after the result. Saves OUT_DIR/web-ad-390x844.png for a person to look at; a minute or a few, as fast as the browser draws.
//
//   node ad_phone.mjs URL OUT_DIR
import { openTallPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const { page, lines, shot, tapPoint, until, started, close } = await openTallPhone(out);
let failed = false;
try {
  await page.goto(url + "?title").then(started);
  await until("the title", (r) => r.scene === "HomeScene", 20000);
  await page.waitForTimeout(1500);
  await tapPoint(195, 577); // play
  await until("the map", (r) => r.scene === "MapsScene", 5000);
  await page.waitForTimeout(1000);
  await tapPoint(62, 223); // level 1
  await until("the play", (r) => r.scene === "PlayScene", 5000);
  await page.waitForTimeout(1000);
  await tapPoint(195, 578); // the tutorial's close control
  await until("the countdown", (r) => r.state === 0 && r.tutorialSeen === 1, 5000);
  await page.evaluate(() => Module._orchard_ads_due());
  await until("the result", (r) => r.state !== 0, 300000);
  await page.waitForTimeout(2000); // the ad comes once the lose panel is in, a second after it
  await shot("web-ad-390x844");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-40).join("\n"));
}
await close();
process.exit(failed ? 1 : 0);
