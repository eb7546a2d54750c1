// Time from navigation to the first frame drawn: the game's page against the smallest SDL2 page
// of the same toolchain, each loaded afresh several times in the same browser, medians compared.
//
//   node first_frame.mjs URL [LOADS]
import { openPhone } from "./page.mjs";

const [url, loadsText] = process.argv.slice(2);
const loads = Number(loadsText || 5);

async function firstFrame(address) {
  const phone = await openPhone("/tmp/orchard-first-frame");
  try {
    await phone.page.goto(address);
    await phone.page.waitForFunction(() => window.firstFrameAt !== undefined, null,
                                     { timeout: 120000 });
    return await phone.page.evaluate(() => window.firstFrameAt);
  } finally {
    await phone.close();
  }
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const game = [];
const baseline = [];
for (let i = 0; i < loads; ++i) { // interleaved, so both see the same machine
  baseline.push(await firstFrame(url + "baseline/"));
  game.push(await firstFrame(url));
}
const ratio = median(game) / median(baseline);
console.log(`web first frame: game ${median(game).toFixed(0)} ms, baseline ${median(baseline).toFixed(0)} ms ` +
            `(medians of ${loads}), ratio ${ratio.toFixed(2)}`);
