// When the browser's storage fails, the game plays on and what was stored is kept:
//   - a full quota: the flush is refused, the game says so, and after a reload the switch is as
//     it was last stored;
//   - storage that cannot be read at start (and could be written later): the game starts fresh,
//     never flushes, and the next visit still finds what was stored before.
//   - the storage cleared while the game runs: the next change writes the whole store again;
//   - one damaged record (no contents, a folder's mode, a time that is not a date, over 64 MiB):
//     it is kept aside, the rest read, and the store falls back on its backup; of the records
//     set aside the newest three are kept.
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

// The browser's storage cleared while the game runs (its settings, or DevTools): the database
// goes, and with it the game's connection. The next change must reach a new database, with the
// whole store (the preferences and their backup), and be there after a reload.
const CLEARINGS = [
  // Another page deletes the database: it waits until the game lets its connection go.
  ["deleted by another page", () => {}],
  // The browser closes the connection under the game, and every later write fails with "The
  // database connection is closing".
  ["deleted, the browser closing the game's connection", () => IDBFS.dbs["/data"].close()],
];

async function cleared() {
  const phone = await openPhone(out);
  const { page, lines, tap, until, started, stored } = phone;
  const title = (what) => until(what, (r) => r.scene === "HomeScene", 20000);
  try {
    await page.goto(url + "?title").then(started);
    for (const [name, close] of CLEARINGS) {
      const from = (await title(`the title before the storage is ${name}`)).sound;
      await page.evaluate(`(${close})()`);
      await page.evaluate(() => new Promise((done, fail) => {
        const request = indexedDB.deleteDatabase("/data");
        request.onsuccess = done;
        request.onerror = () => fail(request.error);
        request.onblocked = () => fail(new Error("the game's connection holds the deletion up"));
      }));
      await tap(...SOUND);
      const flipped = (await until(`a flip after the storage was ${name}`,
                                   (r) => r.sound !== from, 3000)).sound;
      await stored(`the flip after the storage was ${name}`);
      const files = await page.evaluate(() => new Promise((done, fail) => {
        const open = indexedDB.open("/data");
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const keys = db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
          keys.onsuccess = () => { db.close(); done(keys.result); };
        };
      }));
      for (const file of ["/data/prefs.json", "/data/prefs.json.bak"]) {
        if (!files.includes(file)) throw new Error(`${name}: IndexedDB has ${files}, not ${file}`);
      }
      await page.reload().then(started);
      const back = (await title(`the title after the storage was ${name}`)).sound;
      if (back !== flipped) throw new Error(`${name}: the flip came back as ${back}, not ${flipped}`);
      console.log(`web: the storage ${name} mid-visit: the next change wrote it all again`);
    }
  } catch (e) {
    console.log(lines.slice(-30).join("\n"));
    throw e;
  } finally {
    await phone.close();
  }
}

// One damaged record in the page's IndexedDB, written while no game is open: the next visit sets
// it aside (kept whole under a name of its own), reads the rest, and the store falls back on its
// backup, which holds the switch as it was before the last flip; the visit then saves as ever.
// Each row damages the preferences' record one way.
const DAMAGES = [
  ["no contents", (r) => { r.contents = null; }],
  ["a folder's mode", (r) => { r.mode = 0o40755; }],
  ["a time that is not a date", (r) => { r.timestamp = "yesterday"; }],
  ["a time that is no date at all", (r) => { r.timestamp = new Date(NaN); }],
  ["over 64 MiB", (r) => { r.contents = new Uint8Array((64 << 20) + 1); }],
];

// In a page of the game's origin: the records of its database, or one changed by `change`, given
// as its source. Answers each record's shape: [key, mode, time, size].
function records(change) {
  const shape = (key, r) => [key, r.mode, String(r.timestamp), r.contents ? r.contents.length : null];
  return new Promise((done, fail) => {
    const open = indexedDB.open("/data");
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result, tx = db.transaction("FILE_DATA", "readwrite");
      const files = tx.objectStore("FILE_DATA"), found = [];
      if (change) {
        const get = files.get("/data/prefs.json");
        get.onsuccess = () => { (0, eval)(change)(get.result); files.put(get.result, "/data/prefs.json"); };
      }
      files.openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return;
        const r = cursor.value;
        found.push(r.damaged ? ["kept " + cursor.key, ...shape("", r.damaged).slice(1)]
                             : shape(cursor.key, r));
        cursor.continue();
      };
      tx.oncomplete = () => { db.close(); done(found); };
      tx.onerror = () => fail(tx.error);
    };
  });
}

async function damaged() {
  const phone = await openPhone(out);
  const { page, lines, tap, until, started, stored } = phone;
  const title = (what) => until(what, (r) => r.scene === "HomeScene", 30000);
  try {
    for (const [name, change] of DAMAGES) {
      await page.goto(url + "?title").then(started);
      const before = (await title(`the title before ${name}`)).sound;
      await tap(...SOUND);
      await until(`a flip before ${name}`, (r) => r.sound !== before, 3000);
      await stored(`the flip before ${name}`);
      // Away from the game (a page of its origin that is not the game), the record is damaged.
      await page.goto(url + "not-the-game");
      await page.evaluate(records, `(${change})`);
      const wrong = (await page.evaluate(records, null)).find((r) => r[0] === "/data/prefs.json");
      const from = lines.length;
      await page.goto(url + "?title").then(started);
      const back = (await title(`the title after ${name}`)).sound;
      if (lines.slice(from).some((l) => l.includes(UNREAD))) throw new Error(`${name}: storage unread`);
      if (back !== before) throw new Error(`${name}: the switch came back as ${back}, not ${before}`);
      await tap(...SOUND);
      const flipped = (await until(`a flip after ${name}`, (r) => r.sound !== back, 3000)).sound;
      await stored(`the flip after ${name}`);
      await page.reload().then(started);
      if ((await title(`the title after ${name} and a flip`)).sound !== flipped) {
        throw new Error(`${name}: the visit after it saved nothing`);
      }
      const kept = (await page.evaluate(records, null)).filter((r) => r[0].startsWith("kept "));
      const same = kept.find((r) => JSON.stringify(r.slice(1)) === JSON.stringify(wrong.slice(1)));
      if (!same || !/^kept \/data\/prefs\.json\.damaged-\d{8}-\d{6}(-\d+)?$/.test(same[0])) {
        throw new Error(`${name}: the damaged record ${JSON.stringify(wrong)} was not kept: ` +
                        JSON.stringify(kept));
      }
      console.log(`web: a record with ${name} was kept aside as ${same[0].slice(5)}, ` +
                  "the backup read, and the visit saved");
    }
    const kept = (await page.evaluate(records, null)).filter((r) => r[0].startsWith("kept "));
    if (kept.length !== 3) {
      throw new Error(`of ${DAMAGES.length} records set aside ${kept.length} are kept, not the newest 3`);
    }
    console.log(`web: of ${DAMAGES.length} damaged records set aside the newest 3 are kept`);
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
  await cleared();
  await damaged();
  await message("no-webgl", { args: ["--disable-webgl", "--disable-3d-apis"] }, "WebGL");
  await message("no-wasm", { init: () => { delete window.WebAssembly; } }, "WebAssembly");
} catch (e) {
  console.log("FAIL:", e.message);
  process.exit(1);
}
