// The web page in Debian's Chromium, through real touch events: the page loads, the title
// comes up and the music arrives, a tap on play opens the map (and the sound is running), a tap
// on level 1 starts it, a drag through fruits scores, the browser's back action pauses and
// Escape resumes; a reload then shows the progress and the switches as they were.
// Screenshots of each step go to OUT_DIR.
//
//   node journey.mjs URL OUT_DIR
import { openPhone } from "./page.mjs";
import { dragLongestChain } from "./board.mjs";

const [url, out] = process.argv.slice(2);
const { page, lines, shot, touch, tap, report, until, started, close } = await openPhone(out);
let failed = false;

try {
  // A fixed deal keeps the journey's pictures the same from run to run.
  const firstStart = await page.goto(url + "?board&seed=24301").then(started);
  console.log(`web: the game started ${firstStart} ms after navigation`);
  const version = lines.find((l) => /^Orchard Chain \d+\.\d+\.\d+ \(commit [^)]+\)$/.test(l));
  if (!version) throw new Error("the console has no version line");
  console.log(`web: the console says ${version}`);
  await shot("1-startup");
  await until("the title", (r) => r.scene === "HomeScene", 20000);
  // The music, fetched after the start, plays once it is in (muted or not, as the switch says).
  await until("the music", (r) => r.musicPlaying === 1, 20000);
  // The sounds are all fetched after the start, the music among them.
  await page.waitForFunction(() => Module.lateAsked > 1 && Module.lateArrived === Module.lateAsked,
                             null, { timeout: 20000 }).catch(async () => {
    const late = await page.evaluate(() => [Module.lateAsked, Module.lateArrived]);
    throw new Error(`of ${late[0]} late files, ${late[1]} arrived`);
  });
  // The page decodes the effects itself, all but the streamed music; none fails to load.
  const [asked, decoded] = await page.evaluate(() => [Module.lateAsked, Module.lateDecoded]);
  if (decoded !== asked - 1) throw new Error(`the page decoded ${decoded} of ${asked - 1} effects`);
  const unloaded = lines.filter((l) => /did not load/.test(l));
  if (unloaded.length) throw new Error(unloaded.join("; "));
  console.log(`web: the ${asked} sounds arrived after the start, the page decoded ${decoded} ` +
              "effects, and the music plays");
  await page.waitForTimeout(1200); // the fade from the splash
  await shot("2-title");
  await tap(360, 860);
  await until("the map", (r) => r.scene === "MapsScene", 5000);
  // The sound device is open, and the first touch has started it (browsers hold it until then).
  // It runs at the sounds' own 48 kHz, so that none of them was resampled as it loaded.
  const audio = await page.evaluate(() => {
    const sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext ? [sdl.audioContext.state, sdl.audioContext.sampleRate]
                                   : ["no audio", 0];
  });
  if (audio[0] !== "running") throw new Error(`the sound is ${audio[0]} after a touch`);
  if (audio[1] !== 48000) throw new Error(`the sound runs at ${audio[1]} Hz, not the clips' 48000`);
  console.log("web: sound is running at 48000 Hz after the first touch");
  await page.waitForTimeout(800);
  await shot("3-map");
  await tap(114, 266);
  await until("the play", (r) => r.scene === "PlayScene", 5000);
  await page.waitForTimeout(800);
  await shot("4-tutorial");
  await tap(360, 928);
  await until("the countdown", (r) => r.state === 0 && r.tutorialSeen === 1, 5000);
  const length = await dragLongestChain({ page, lines, touch }, () => shot("5-chain"));
  const scored = await until("a score", (r) => r.score > 0, 5000);
  console.log(`web: a chain of ${length} scored ${scored.score}`);
  await shot("6-scored");
  await page.evaluate(() => history.back()); // the browser's back action
  await until("the pause", (r) => r.state === 1, 3000);
  await page.waitForTimeout(400);
  await shot("7-paused");
  const before = await report();
  await tap(270, 760); // the pause panel's sound switch
  const switched = await until("the sound switch", (r) => r.sound !== before.sound, 3000);
  await page.waitForTimeout(300); // the store saves, then flushes to IndexedDB
  await shot("8-switched");
  await page.keyboard.press("Escape"); // the back key again, from the keyboard: play resumes
  await until("the play resumed by Escape", (r) => r.state === 0, 3000);
  console.log("web: the browser's back action paused the play and Escape resumed it");

  // The reload's data file comes late, so the store is read before the program can start: the
  // other order of the two (the first load's store is read after the program started).
  await page.route(/\/orchard-chain(\.[0-9a-f]{10})?\.data$/, async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 500));
    await route.continue();
  });
  const secondStart = await page.reload().then(started);
  console.log(`web: reloaded; the game started ${secondStart} ms after navigation`);
  const back = await until("the title again", (r) => r.scene === "HomeScene", 20000);
  await page.waitForTimeout(1200);
  await shot("9-title-after-reload");
  if (back.sound !== switched.sound || back.music !== switched.music || back.tutorialSeen !== 1) {
    throw new Error(`the reload lost something: ${JSON.stringify(back)} after ${JSON.stringify(switched)}`);
  }
  console.log(`web: after the reload ${JSON.stringify(back)}`);
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
}
if (failed) console.log(lines.slice(-40).join("\n"));
await close();
process.exit(failed ? 1 : 0);
