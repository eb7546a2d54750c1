// A hundred reloads: each time the title's sound switch is flipped, the page is reloaded, and
// the switch must come back as it was left. Nothing a save wrote may be lost.
//
//   node reloads.mjs URL OUT_DIR [COUNT]
import { openPhone } from "./page.mjs";

const [url, out, countText] = process.argv.slice(2);
const count = Number(countText || 100);
const { page, lines, shot, tap, report, until, started, close } = await openPhone(out);
const SOUND = [270, 1040]; // the title's sound switch, in design pixels

let failed = false;
try {
  await page.goto(url + "?title").then(started);
  let expected = (await until("the title", (r) => r.scene === "HomeScene", 20000)).sound;
  const t0 = Date.now();
  for (let i = 1; i <= count; ++i) {
    await page.waitForTimeout(300);
    await tap(...SOUND);
    const flipped = await until(`flip ${i}`, (r) => r.sound !== expected, 3000);
    expected = flipped.sound;
    await page.reload().then(started);
    const back = await until(`reload ${i}`, (r) => r.scene === "HomeScene", 20000);
    if (back.sound !== expected) {
      await shot(`lost-${i}`);
      throw new Error(`reload ${i}: the sound switch came back as ${back.sound}, not ${expected}`);
    }
  }
  console.log(`web: ${count} reloads kept every switch (${((Date.now() - t0) / count).toFixed(0)} ms each)`);
  await shot("after-reloads");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-30).join("\n"));
}
await close();
process.exit(failed ? 1 : 0);
