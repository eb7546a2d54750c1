// The page on a phone-class CPU (Chromium's CPU throttling) while its sounds come in and the music
// plays: how long after the first frame the music starts, and the main thread's long tasks
// (over 50 ms: a frame the player sees late) from the first frame until SECONDS after the music
// started. A measurement (CPU throttling makes it depend on the machine), not a pass or fail.
//
//   node sound_frames.mjs URL [RATE] [SECONDS]
import { openPhone } from "./page.mjs";

const [url, rateText, secondsText] = process.argv.slice(2);
const rate = Number(rateText || 4);
const seconds = Number(secondsText || 10);

// Every long task from the start, kept by the page itself so none is missed between reads.
const init = `
  window.longTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
  }).observe({ type: "longtask", buffered: true });
`;
const phone = await openPhone("/tmp/orchard-sound-frames",
                              { init, args: ["--autoplay-policy=no-user-gesture-required"] });
let failed = false;
try {
  const cdp = await phone.page.context().newCDPSession(phone.page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await phone.page.goto(url + "?title");
  await phone.page.waitForFunction(() => window.firstFrameAt !== undefined, null,
                                   { timeout: 300000 });
  await phone.until("the music plays", (r) => r.musicPlaying === 1, 300000);
  await phone.page.waitForTimeout(seconds * 1000);
  const { first, tasks } = await phone.page.evaluate(() => ({ first: window.firstFrameAt,
                                                              tasks: window.longTasks }));
  // The page's clock: the music was seen playing at musicAt, give or take one read.
  const playing = await phone.page.evaluate(() => performance.now()) - seconds * 1000;
  const summary = (from, to) => {
    const inside = tasks.filter(([start]) => start > from && start <= to);
    const longest = inside.reduce((m, [, d]) => Math.max(m, d), 0);
    const each = inside.map(([, d]) => d.toFixed(0)).join(" ");
    return `${inside.length} long tasks, the longest ${longest.toFixed(0)} ms (${each} ms)`;
  };
  console.log(`web sound frames at ${rate}x CPU: first frame ${first.toFixed(0)} ms, music ` +
              `playing ${(playing - first).toFixed(0)} ms after it; loading: ` +
              `${summary(first, playing)}; the ${seconds} s after: ${summary(playing, Infinity)}`);
  failed = false;
} finally {
  await phone.close();
}
process.exit(failed ? 1 : 0);
