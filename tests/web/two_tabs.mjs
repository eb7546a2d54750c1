// Two tabs of the game in one browser share one store: whatever one stores while the other
// plays, both are kept. Each case has one tab change something, the other change something else
// after it, and a third tab, opened afresh, find both:
//   - A wins level 1, then B flips the sound switch (B's save once overwrote A's win);
//   - B flips the music, then A wins level 1 again with a better score (A's save is the game's
//     own, at the win, against files that do not have B's switch yet);
//   - B flips the sound, then A flips the music and is hidden in the frame of its flip (A's
//     save is the one of going to the background, before A has read B's switch).
//
//   node two_tabs.mjs URL OUT_DIR
import { endPlay, openPhone, openTab, startLevel1 } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const SOUND = [270, 1040], MUSIC = [450, 1040]; // the title's switches, in design pixels

const title = (tab, what) => tab.until(what, (r) => r.scene === "HomeScene", 20000);

async function flip(tab, where, key) {
  const from = (await title(tab, `the title before flipping ${key}`))[key];
  await tab.tap(...where);
  return (await tab.until(`${key} flipped`, (r) => r[key] !== from, 3000))[key];
}

async function win(tab, more) {
  await startLevel1(tab);
  return endPlay(tab, more);
}

// A's change is made by a flip in a frame after which the page is hidden at once, in the same
// task: the game's own save of going to the background comes before any pass has read B's files.
async function flipAndHide(tab, where, key) {
  const from = (await title(tab, "the title before a flip and a hide"))[key];
  await tab.page.evaluate((key) => {
    const report = () => JSON.parse(Module.UTF8ToString(Module._orchard_report()));
    const from = report()[key], after = Module.postMainLoop;
    Module.postMainLoop = function () {
      if (after) after();
      if (report()[key] !== from) {
        Module.postMainLoop = after;
        Module._orchard_page_hidden();
      }
    };
  }, key);
  await tab.tap(...where);
  return (await tab.until(`${key} flipped`, (r) => r[key] !== from, 3000))[key];
}

// Both tabs play at once, as in a browser without Web Locks, where the page cannot keep to one
// game a browser.
const phone = await openPhone(out, { init: () => {
  Object.defineProperty(Navigator.prototype, "locks", { value: undefined });
} });
const a = phone;
const b = await openTab(phone);
let failed = false;
try {
  await Promise.all([a, b].map((tab) => tab.page.goto(url + "?title").then(tab.started)));
  // What a fresh tab finds once both have had their say.
  const found = async (name) => {
    await Promise.all([a, b].map((tab) => tab.stored(`tab's store (${name})`)));
    const c = await openTab(phone);
    try {
      await c.page.goto(url + "?title").then(c.started);
      return await title(c, `the title in a fresh tab (${name})`);
    } finally {
      await c.close();
    }
  };
  const check = (name, got, want) => {
    const lost = Object.keys(want).filter((key) => got[key] !== want[key]);
    if (lost.length) {
      throw new Error(`${name}: a fresh tab found ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
    }
    console.log(`web: two tabs: ${name}: both kept`);
  };

  let won = await win(a, 0);
  let sound = await flip(b, SOUND, "sound");
  check("A won, then B flipped the sound", await found("1"),
        { stars1: won.stars1, best1: won.best1, sound });

  const music = await flip(b, MUSIC, "music");
  await a.page.evaluate(() => history.back()); // from the win to the map
  await a.until("the map after the win", (r) => r.scene === "MapsScene", 5000);
  await a.page.goto(url + "?title").then(a.started);
  won = await win(a, 3000);
  check("B flipped the music, then A won again", await found("2"),
        { stars1: won.stars1, best1: won.best1, sound, music });

  await a.page.goto(url + "?title").then(a.started);
  sound = await flip(b, SOUND, "sound");
  const aMusic = await flipAndHide(a, MUSIC, "music");
  check("B flipped the sound, then A flipped the music and was hidden", await found("3"),
        { stars1: won.stars1, best1: won.best1, sound, music: aMusic });
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  for (const [name, tab] of [["A", a], ["B", b]]) {
    console.log(`--- tab ${name}\n` + tab.lines.slice(-20).join("\n"));
  }
}
await phone.close();
process.exit(failed ? 1 : 0);
