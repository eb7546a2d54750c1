// One game a browser: a second tab does not start the game but says it is open in another tab
// and offers to play there. Playing there takes the game over cleanly: the first tab writes its
// store, stops drawing and says the game is open elsewhere, and the second starts with what the
// first stored; the first can take it back the same way, with what the second stored.
//
//   node second_tab.mjs URL OUT_DIR
import { openPhone, openTab } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const SOUND = [270, 1040], MUSIC = [450, 1040]; // the title's switches, in design pixels
const ELSEWHERE = "The game is open in another tab.";

const a = await openPhone(out);
const title = (tab) => tab.until("the title", (r) => r.scene === "HomeScene", 20000);
const flip = async (tab, where, key) => {
  const from = (await title(tab))[key];
  await tab.tap(...where);
  return (await tab.until(`${key} flipped`, (r) => r[key] !== from, 3000))[key];
};
// The tab shows the message with its button, and its game, if any, draws no frame.
const saysElsewhere = async (tab, what) => {
  await tab.page.waitForFunction((text) =>
      document.getElementById("message").textContent === text &&
      !document.getElementById("here").hidden &&
      getComputedStyle(document.getElementById("cover")).display !== "none", ELSEWHERE,
      { timeout: 10000 }).catch(() => { throw new Error(`${what}: no "${ELSEWHERE}"`); });
  const frames = () => tab.page.evaluate(() => (window.Module && Module.art ? Module.art.frames : 0));
  const before = await frames();
  await tab.page.waitForTimeout(500);
  if (await frames() !== before) throw new Error(`${what}: its game still runs`);
};
const playHere = async (tab) => {
  await tab.page.tap("#here");
  await tab.page.waitForLoadState("load");
  await tab.started();
  return title(tab);
};
let failed = false, b;
try {
  await a.page.goto(url + "?title").then(a.started);
  const sound = await flip(a, SOUND, "sound");
  b = await openTab(a);
  await b.page.goto(url + "?title");
  await saysElsewhere(b, "the second tab");
  if (await b.page.evaluate(() => !!(window.Module && Module.calledRun))) {
    throw new Error("the second tab started its game");
  }
  await b.shot("second-tab-elsewhere");
  const taken = await playHere(b);
  if (taken.sound !== sound) throw new Error(`the second tab took over without A's sound: ${JSON.stringify(taken)}`);
  await saysElsewhere(a, "the first tab, once the second plays");
  console.log("web: a second tab said the game was open elsewhere, and took it over with its progress");
  const music = await flip(b, MUSIC, "music");
  const back = await playHere(a);
  if (back.music !== music || back.sound !== sound) {
    throw new Error(`the first tab took the game back without B's music: ${JSON.stringify(back)}`);
  }
  await saysElsewhere(b, "the second tab, once the first plays again");
  console.log("web: the first tab took the game back, with the second's progress");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(a.lines.slice(-15).join("\n"));
  if (b) console.log(b.lines.slice(-15).join("\n"));
}
await a.close();
process.exit(failed ? 1 : 0);
