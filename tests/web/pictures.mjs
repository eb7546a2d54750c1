// The pictures as the page rasterises them, against the desktop's frame of the same screen
// (docs/fit-1080x2340-title.png, drawn from the build's own rasters at full detail): the title
// on a 1080 x 2340 phone at one pixel per point and on a 390 x 844 one at three, the same shape.
// Both are brought to a quarter of 1080 wide and compared pixel by pixel; the browser's SVG
// renderer smooths edges a little differently from the build's, so the test allows a small mean
// difference and few pixels far apart. The map and a play are shot too (their desktop frames
// in docs show older screens), all saved in OUT_DIR for a person to look at.
//
//   node pictures.mjs URL OUT_DIR REFERENCE_DIR
import { openPhone } from "./page.mjs";
import { readFileSync } from "node:fs";

const [url, out, refs] = process.argv.slice(2);
// Mean channel difference (0-255) and the share of pixels with a channel over 64 apart. The
// pictures from their sources measure 1.4-2.2 and 0.07% at most; the atlas pages at half detail
// they replace measured 2.3-2.8 and 0.06%; a missing or misplaced picture measures far more.
const MEAN_LIMIT = 4, FAR_LIMIT = 0.005;

async function compare(page, shotFile, refFile) {
  const a = readFileSync(shotFile).toString("base64");
  const b = readFileSync(refFile).toString("base64");
  return page.evaluate(async ([a, b]) => {
    const load = async (data) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      return img;
    };
    const [x, y] = await Promise.all([load(a), load(b)]);
    const w = 270, h = Math.round(270 * y.naturalHeight / y.naturalWidth);
    const pixels = (img) => {
      const c = new OffscreenCanvas(w, h);
      const g = c.getContext("2d");
      g.imageSmoothingQuality = "high";
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const p = pixels(x), q = pixels(y);
    let sum = 0, far = 0;
    for (let i = 0; i < p.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(p[i + c] - q[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) far += 1;
    }
    return { mean: sum / (w * h * 3), far: far / (w * h) };
  }, [a, b]);
}

let failed = false;
for (const phone of [{ width: 1080, height: 2340, scale: 1 }, { width: 390, height: 844, scale: 3 }]) {
  const name = `${phone.width}x${phone.height}`;
  const { page, lines, shot, tap, until, close } = await openPhone(out, { viewport: phone });
  try {
    await page.goto(url + "?title&seed=24301");
    await until("the title", (r) => r.scene === "HomeScene", 30000);
    await page.waitForFunction(() => !Module.art || Module.art.left === 0, null,
                               { timeout: 120000 });
    await page.waitForTimeout(1000);
    await shot(`${name}-title`);
    await tap(360, 860);
    await until("the map", (r) => r.scene === "MapsScene", 8000);
    await page.waitForTimeout(1000);
    await shot(`${name}-map`);
    for (const screen of ["title"]) {
      const d = await compare(page, `${out}/${name}-${screen}.png`,
                              `${refs}/fit-1080x2340-${screen}.png`);
      console.log(`web pictures ${name} ${screen}: mean difference ${d.mean.toFixed(2)}, ` +
                  `${(100 * d.far).toFixed(2)}% of pixels far apart`);
      if (d.mean > MEAN_LIMIT || d.far > FAR_LIMIT) {
        failed = true;
        console.log(`FAIL: the ${screen} at ${name} is not the desktop's picture`);
      }
    }
    await tap(114, 338); // level 1 on this shape: its tutorial over the board
    await until("the play", (r) => r.scene === "PlayScene", 8000);
    await page.waitForTimeout(1000);
    await shot(`${name}-play`);
  } catch (e) {
    failed = true;
    console.log("FAIL:", e.message);
    console.log(lines.slice(-30).join("\n"));
  }
  await close();
}
process.exit(failed ? 1 : 0);
