// A page everyone can use: axe-core (npm, pinned) finds no violation on the loading cover, the
// title, the map, a play, its pause and its two results; the live status says each screen (the
// level, score and time left in a play, the result); the page's buttons follow the game's on
// every screen, Tab reaches them with a visible focus ring, Enter and Space press the game's
// button under them, and those keys do not also reach the game.
//
//   node a11y.mjs URL OUT_DIR AXE_JS
import { endPlay, openPhone, startLevel1 } from "./page.mjs";
import { readFileSync } from "node:fs";

const [url, out, axePath] = process.argv.slice(2);
const axeSource = readFileSync(axePath, "utf8");
const phone = await openPhone(out);
const { page, lines, until, started, frames, shot } = phone;
let failed = false;
const found = [];
const axe = async (where) => {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ content: axeSource });
  const { violations } = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
  found.push(`${where} ${violations.length}`);
  if (violations.length) {
    throw new Error(`axe on ${where}: ` + violations.map((v) =>
        `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`).join("; "));
  }
};
const status = () => page.evaluate(() => document.getElementById("status").textContent);
const statusIs = async (what, test) => {
  await page.waitForFunction((source) => new Function("s", "return " + source)(
      document.getElementById("status").textContent), test.toString().replace(/^\(?s\)? => /, ""),
      { timeout: 5000 }).catch(async () => { throw new Error(`${what}: the status says "${await status()}"`); });
};
const buttons = () => page.evaluate(() =>
    Array.from(document.querySelectorAll("#buttons button"), (b) => b.getAttribute("aria-label")));
const focused = () => page.evaluate(() => document.activeElement.getAttribute("aria-label"));
// Keys that reach the game's own listeners (the window's, after every other).
const keysToGame = () => page.evaluate(() => window.keysToGame);
try {
  // The cover, held while the program downloads.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(/\/orchard-chain(\.[0-9a-f]{10})?\.wasm$/, async (route) => { await held; await route.continue(); });
  await page.goto(url + "?title");
  await page.waitForSelector("#cover");
  await axe("the loading cover");
  release();
  await started();
  await until("the title", (r) => r.scene === "HomeScene", 20000);
  await frames(60);
  await statusIs("the title", (s) => s === "Title screen");
  await page.evaluate(() => {
    window.keysToGame = 0;
    addEventListener("keydown", (e) => { if (e.key === "Enter" || e.key === " ") window.keysToGame += 1; });
  });
  // Tab goes through the screen's buttons in the page's order; each stop is one of them.
  const tabTo = async (name) => {
    const seen = [];
    for (let i = 0; i < 16; i++) {
      await page.keyboard.press("Tab");
      const now = await focused();
      if (now === name) return;
      seen.push(now);
    }
    throw new Error(`Tab never reached ${name} (went to ${seen.join(", ")})`);
  };
  const title = await buttons();
  if (["Play", "Sound", "Music"].some((name) => !title.includes(name))) {
    throw new Error(`the title's buttons: ${title}`);
  }
  await axe("the title");
  await tabTo("Play");
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  if (ring === "none") throw new Error("the focused button shows no ring");
  await shot("title-focus");
  await page.keyboard.press("Enter");
  await until("the map by Enter", (r) => r.scene === "MapsScene", 5000);
  await statusIs("the map", (s) => s === "Level map");
  await frames(60);
  const map = await buttons();
  if (!map.includes("Level 1, 0 stars") || !map.includes("Next page") || map.some((b) => b.startsWith("Level 2"))) {
    throw new Error(`the map's buttons: ${map}`);
  }
  await axe("the map");
  await shot("map-focus");
  await tabTo("Level 1, 0 stars");
  await page.keyboard.press(" ");
  await until("level 1 by Space", (r) => r.scene === "PlayScene", 5000);
  if (await keysToGame() !== 0) throw new Error(`${await keysToGame()} key presses of the page's buttons reached the game`);
  console.log(`web: Tab, Enter and Space pressed the game's buttons (${title.join(", ")}; ${map.join(", ")}) and the game saw none of the keys`);

  await frames(60);
  if ((await phone.report()).tutorialSeen !== 1) await phone.tap(360, 928); // the tutorial's OK
  await until("the countdown", (r) => r.state === 0 && r.tutorialSeen === 1, 5000);
  await statusIs("the play", (s) => /^Level 1: 0 of \d+ points, \d*0 seconds left$/.test(s));
  await axe("a play");
  await page.evaluate(() => history.back());
  await until("the pause", (r) => r.state === 1, 5000);
  await statusIs("the pause", (s) => /^Level 1 paused/.test(s));
  await frames(60);
  console.log(`web: the pause's buttons: ${await buttons()}`);
  if ((await buttons()).length < 2) throw new Error("the pause has no buttons");
  await axe("the pause");
  await page.keyboard.press("Escape");
  await until("the play again", (r) => r.state === 0, 5000);
  await endPlay(phone, -1);
  await statusIs("the loss", (s) => /^Level 1 lost: \d+ of \d+ points$/.test(s));
  await frames(90);
  console.log(`web: the lose panel's buttons: ${await buttons()}`);
  await axe("the lose panel");
  await shot("lose-panel");
  await page.evaluate(() => history.back());
  await startLevel1(phone);
  await endPlay(phone, 0);
  await statusIs("the win", (s) => /^Level 1 won: \d+ of \d+ points$/.test(s));
  await frames(90);
  console.log(`web: the win panel's buttons: ${await buttons()}`);
  await axe("the win panel");
  console.log(`web: axe violations: ${found.join(", ")}`);
} catch (e) {
  failed = true;
  console.log(`web: axe violations: ${found.join(", ")}`);
  console.log("FAIL:", e.message);
  console.log(lines.slice(-20).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
