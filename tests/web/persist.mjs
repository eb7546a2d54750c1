// The browser is asked to keep the game's storage (navigator.storage.persist) once a visit, after
// the first result of a play: not at the title, on the map or during the play, and not again at
// a second result; the next visit asks again after its own first result. The browser's answers
// are stubbed, to count the asks.
//
//   node persist.mjs URL OUT_DIR
import { endPlay, openPhone, startLevel1 } from "./page.mjs";

const [url, out] = process.argv.slice(2);

function countAsks() {
  window.keepAsked = 0;
  navigator.storage.persisted = () => Promise.resolve(false);
  navigator.storage.persist = () => {
    window.keepAsked += 1;
    return Promise.resolve(true);
  };
}

const phone = await openPhone(out, { init: countAsks });
const { page, lines, frames, until, started } = phone;
const asks = async (what, expected) => {
  await frames(30); // an ask made at the result has reached the stub
  const n = await page.evaluate(() => window.keepAsked);
  if (n !== expected) throw new Error(`${what}: asked ${n} times, not ${expected}`);
};
let failed = false;
try {
  for (const visit of ["the first visit", "the next visit"]) {
    await page.goto(url + "?title").then(started);
    await startLevel1(phone);
    await asks(`${visit}, before any result`, 0);
    await endPlay(phone, -1);
    await asks(`${visit}, after a loss`, 1);
    await page.evaluate(() => history.back()); // from the result to the map
    await startLevel1(phone);
    await endPlay(phone, 0);
    await asks(`${visit}, after a win`, 1);
  }
  console.log("web: the storage was asked to be kept once a visit, after the first result");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-30).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
