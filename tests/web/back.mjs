// The browser's back on the title leaves the page, as any page's back does (Escape there too),
// and the game never stops its loop; in a play the back pauses and the page stays. Where the
// history cannot step back (its steps stubbed out here) the title stays, its loop running on.
//
//   node back.mjs URL OUT_DIR
import { openPhone, openTab, startLevel1 } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const before = url + "icons/icon-192.png"; // any page of the site, a history entry before the game
const phone = await openPhone(out);
const { page, lines, frames, until, started } = phone;
const onTitle = async () => {
  await started();
  await until("the title", (r) => r.scene === "HomeScene", 20000);
  await frames(30);
};
const leaves = async (what, back) => {
  await back();
  await page.waitForURL(before, { timeout: 10000 }).catch(() => {
    throw new Error(`${what} did not leave the page: still at ${page.url()}`);
  });
};
let failed = false;
try {
  await page.goto(before);
  await page.goto(url + "?title");
  await onTitle();
  await leaves("Escape on the title", () => page.keyboard.press("Escape"));
  await page.goForward();
  await onTitle();
  await leaves("the browser's back on the title", () => page.evaluate(() => history.back()));
  await page.goForward();
  await startLevel1(phone);
  await page.evaluate(() => history.back());
  await until("the pause", (r) => r.state === 1, 5000);
  await frames(30);
  if (page.url() === before) throw new Error("the back in a play left the page");
  console.log("web: back on the title left the page (Escape and the browser's), in a play it paused");

  await page.goto("about:blank"); // one game a browser: this tab lets it go
  const alone = await openTab(phone);
  await alone.page.addInitScript(() => { history.go = () => {}; });
  await alone.page.goto(url + "?title");
  await alone.started();
  await alone.until("the title", (r) => r.scene === "HomeScene", 20000);
  await alone.frames(30);
  await alone.page.keyboard.press("Escape");
  await alone.frames(60); // a stopped loop counts none
  await alone.until("the title kept", (r) => r.scene === "HomeScene", 2000);
  console.log("web: where the history stays, so do the title and its loop");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-30).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
