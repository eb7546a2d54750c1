// A browser that cannot decode the page's Opus effects itself (older Safari, say): each effect
// goes to the game's own decoder as it came, every sound still loads, the music plays, and the
// title's play button still opens the map.
//
//   node sound_fallback.mjs URL OUT_DIR
import { openPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);
// Two ways a browser fails to decode: it refuses (no Opus decoder), or it has only the old
// callback form of decodeAudioData and returns nothing.
const init = `
  const broken = new URLSearchParams(location.search).get("broken");
  BaseAudioContext.prototype.decodeAudioData = broken === "nothing" ? function () {}
    : function () {
        return Promise.reject(new DOMException("no Opus in this browser", "EncodingError"));
      };
`;
const { page, lines, tap, until, close } = await openPhone(out, { init });
let failed = false;
for (const broken of ["refuses", "nothing"]) {
  try {
    lines.length = 0;
    await page.goto(url + "?title&broken=" + broken);
    await until("the music", (r) => r.musicPlaying === 1, 30000);
    await page.waitForFunction(() => Module.lateAsked > 1 && Module.lateArrived === Module.lateAsked,
                               null, { timeout: 20000 });
    const [asked, decoded] = await page.evaluate(() => [Module.lateAsked, Module.lateDecoded || 0]);
    if (decoded !== 0) throw new Error(`the page says it decoded ${decoded} effects`);
    const unloaded = lines.filter((l) => /did not load|did not arrive/.test(l));
    if (unloaded.length) throw new Error(unloaded.join("; "));
    await tap(360, 860);
    await until("the map", (r) => r.scene === "MapsScene", 8000);
    console.log(`web: a browser whose decoding ${broken === "nothing" ? "returns nothing" : "refuses"}: ` +
                `the game decoded all ${asked} sounds itself`);
  } catch (e) {
    failed = true;
    console.log(`FAIL (${broken}):`, e.message);
    console.log(lines.slice(-20).join("\n"));
  }
}
await close();
process.exit(failed ? 1 : 0);
