// The day's board in the page: "?today=" fixes the day as the desktop's --today does, the title's
// "Daily" button opens it, and its first board is the very board the desktop's headless program
// deals for that day. Its result's share button copies the share text to the clipboard.
//
//   node daily.mjs URL OUT_DIR HEADLESS_PROGRAM
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { endPlay, openPhone } from "./page.mjs";

const [url, out, headless] = process.argv.slice(2);
const DAY = "2027-01-03";
const DAILY = [360, 1172], TUTORIAL_OK = [360, 928], SHARE = [650, 1090];

// The first board a run printed: its seven rows, row 6 first.
const firstBoard = (text) => {
  const all = text.split("\n");
  const at = all.findIndex((l) => l.startsWith("board 0 "));
  return at < 0 ? null : all.slice(at + 1, at + 8).join("\n");
};

const scratch = mkdtempSync(join(tmpdir(), "orchard-daily-"));
const desktop = firstBoard(execFileSync(headless, ["--daily", "--today", DAY, "--print-board",
  "--frames", "3", "--prefs", join(scratch, "prefs.json")]).toString());
rmSync(scratch, { recursive: true, force: true });

const phone = await openPhone(out);
const { page, lines, tap, until, frames, started, shot } = phone;
let failed = false;
try {
  if (!desktop) throw new Error("the headless program printed no board");
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"],
                                        { origin: new URL(url).origin });
  await page.goto(`${url}?title&board&today=${DAY}`).then(started);
  await until("the title", (r) => r.scene === "HomeScene", 20000);
  await frames(30);
  await tap(...DAILY);
  await until("the day's board", (r) => r.scene === "PlayScene", 5000);
  const end = Date.now() + 10000;
  while (!firstBoard(lines.join("\n")) && Date.now() < end) await page.waitForTimeout(100);
  const inPage = firstBoard(lines.join("\n"));
  if (inPage !== desktop) {
    throw new Error(`the page dealt another board for ${DAY}:\n${inPage}\nthe desktop's:\n${desktop}`);
  }
  await frames(60);
  if ((await phone.report()).tutorialSeen !== 1) await tap(...TUTORIAL_OK);
  await until("the countdown", (r) => r.state === 0 && r.tutorialSeen === 1, 5000);
  await endPlay(phone, 0);
  await frames(150); // the win panel's stars are in
  await tap(...SHARE);
  await frames(10);
  const shared = await page.evaluate(() => window.orchardShared || "");
  const clipboard = await page.evaluate(() => navigator.clipboard.readText()).catch(() => "");
  const expected = new RegExp(`^Orchard Chain ${DAY} · [0-9,]+ · ★☆☆ · streak 1$`);
  if (!expected.test(shared)) throw new Error(`the share button handed over '${shared}'`);
  if (clipboard !== shared) throw new Error(`the clipboard holds '${clipboard}', not '${shared}'`);
  await shot("daily-result");
  console.log(`web: the page dealt the desktop's board of ${DAY}; shared '${shared}'`);
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-30).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
