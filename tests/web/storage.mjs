// When the browser's storage fails, the game plays on and what was stored is kept:
//   - a full quota: the flush is refused, the game says so, and after a reload the switch is as
//     it was last stored;
//   - storage that cannot be read at start (and could be written later): the game starts fresh,
//     never flushes, and the next visit still finds what was stored before.
// Then the page without WebGL and without WebAssembly shows its plain message.
//
//   node storage.mjs URL OUT_DIR
import { openPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const SOUND = [270, 1040]; // the title's sound switch, in design pixels
const REFUSED = "The browser's storage did not take the last save; it keeps the one before";
const UNREAD = "The browser's storage could not be read: this visit's progress will not be kept";

// Only addresses with "nostore" (the game never reads it) get storage whose first opening fails:
// the read at start fails, later writes would succeed.
function breakStorageOn() {
  if (location.search.includes("nostore")) {
    const open = indexedDB.open.bind(indexedDB);
    let first = true;
    indexedDB.open = (...args) => {
      if (!first) return open(...args);
      first = false;
      throw new DOMException("storage is busy", "UnknownError");
    };
  }
}

async function storage() {
  const phone = await openPhone(out, { init: breakStorageOn });
  const { page, lines, shot, tap, until, started } = phone;
  const title = (what) => until(what, (r) => r.scene === "HomeScene", 20000);
  const flip = async (what, from) => {
    await tap(...SOUND);
    return (await until(what, (r) => r.sound !== from, 3000)).sound;
  };
  try {
    await page.goto(url + "?title").then(started);
    const stored = await flip("the first flip", (await title("the title")).sound);
    await page.waitForTimeout(1000); // flushed

    // A full quota: IndexedDB refuses every write from now on.
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    });
    const unstored = await flip("a flip with the quota full", stored);
    const end = Date.now() + 5000;
    while (!lines.some((l) => l.includes(REFUSED))) {
      if (Date.now() > end) throw new Error("the refused flush was never reported");
      await page.waitForTimeout(100);
    }
    if ((await flip("the game plays on", unstored)) !== stored) throw new Error("no flip");
    await flip("and on", stored);
    await shot("storage-full");
    await page.reload().then(started);
    const afterFull = (await title("the title after a full quota")).sound;
    if (afterFull !== stored) {
      throw new Error(`after a full quota the switch came back as ${afterFull}, not ${stored}`);
    }
    console.log("web: a full quota was reported and the stored switch kept");

    // Storage that cannot be read: a fresh start that must not overwrite what is stored.
    await page.goto(url + "?title&nostore").then(started);
    await title("the title without storage");
    if (!lines.some((l) => l.includes(UNREAD))) throw new Error("the failed read was not reported");
    // Two flips, so that the visit saves at least once and ends unlike what is stored.
    let now = await flip("a flip without storage", (await title("fresh")).sound);
    await page.waitForTimeout(300);
    if (now === stored) now = await flip("another flip without storage", now);
    await page.waitForTimeout(1000);
    await page.goto(url + "?title").then(started);
    const afterUnread = (await title("the title after a visit without storage")).sound;
    if (afterUnread !== stored) {
      throw new Error(`a visit without storage overwrote the switch: ${afterUnread}, not ${stored}`);
    }
    console.log("web: a visit without readable storage kept what was stored");
  } catch (e) {
    console.log(lines.slice(-30).join("\n"));
    throw e;
  } finally {
    await phone.close();
  }
}

// The page's own message, shown instead of the game.
async function message(name, options, expected) {
  const phone = await openPhone(out, options);
  try {
    await phone.page.goto(url);
    await phone.page.waitForFunction(
        (text) => document.getElementById("message").textContent.includes(text), expected,
        { timeout: 20000 });
    await phone.shot(name);
    const drew = await phone.page.evaluate(() => window.firstFrameAt !== undefined ||
                                                 document.getElementById("cover").style.display === "none");
    if (drew) throw new Error(`${name}: the game started anyway`);
    console.log(`web: ${name}: "${expected}" is shown`);
  } finally {
    await phone.close();
  }
}

try {
  await storage();
  await message("no-webgl", { args: ["--disable-webgl", "--disable-3d-apis"] }, "WebGL");
  await message("no-wasm", { init: () => { delete window.WebAssembly; } }, "WebAssembly");
} catch (e) {
  console.log("FAIL:", e.message);
  process.exit(1);
}
