// A file of the game that fails to download (the network drops it) says so, with a button that
// tries again: the script, the program, its data, and after the start the pictures' sources and
// a sound. Each row drops the file's first request only, so that the try again gets it; before
// the start the game then starts, after it the file arrives and the game shows again.
// Screenshots of each message go to OUT_DIR.
//
//   node downloads.mjs URL OUT_DIR
import { openPhone, openTab } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const MESSAGE = "The game's files did not load.";
const arrived = {
  sound: () => Module.lateAsked > 1 && Module.lateArrived === Module.lateAsked,
  pictures: () => Module.art.completeAt > 0,
};
// [name, the file, what shows it arrived once the game runs (none: it is needed to start)]
const FILES = [
  ["script", "orchard-chain.js", null],
  ["program", "orchard-chain.wasm", null],
  ["data", "orchard-chain.data", null],
  ["pictures", "late/art/pictures.json", arrived.pictures],
  ["sound", "late/audio/click.opus", arrived.sound],
];

const phone = await openPhone(out);
let failed = false;
for (const [name, file, arrival] of FILES) {
  const tab = await openTab(phone);
  const { page, lines, shot, started } = tab;
  try {
    let dropped = 0;
    // The file by its plain name or named by its hash (tools/web/hash_names.py).
    const [stem, ext] = [file.slice(0, file.lastIndexOf(".")), file.slice(file.lastIndexOf("."))];
    const named = new RegExp(`/${stem.replace(/[./]/g, "\\$&")}(\\.[0-9a-f]{10})?\\${ext}$`);
    await page.route(named, (route) => (dropped++ ? route.continue() : route.abort()));
    await page.goto(url + "?title");
    // A guard against a hang, not a budget: the message comes as soon as the drop is seen.
    await page.waitForFunction(
        (text) => document.getElementById("message").textContent === text &&
                  !document.getElementById("retry").hidden &&
                  getComputedStyle(document.getElementById("cover")).display !== "none",
        MESSAGE, { timeout: 30000 }).catch(() => {
          throw new Error(`no "${MESSAGE}" with a button to try again`);
        });
    await shot(`failed-${name}`);
    if (!dropped) throw new Error("the file was never asked for");
    await page.tap("#retry");
    await started();
    if (arrival) await page.waitForFunction(arrival, null, { timeout: 30000 });
    if (dropped !== 2) throw new Error(`the file was asked for ${dropped} times, not twice`);
    await tab.until("the title", (r) => r.scene === "HomeScene", 20000);
    console.log(`web: a dropped ${name} (${file}) said so, and its try again ${
        arrival ? "brought it in" : "started the game"}`);
  } catch (e) {
    failed = true;
    console.log(`FAIL: ${name}: ${e.message}`);
    console.log(lines.slice(-20).join("\n"));
  }
  await tab.close();
}
await phone.close();
process.exit(failed ? 1 : 0);
