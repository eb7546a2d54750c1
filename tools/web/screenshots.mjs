// The install dialog's screenshots (web/screenshots/, listed in the manifest): the game's own
// frames in Debian's Chromium: the title on a phone (narrow) and in a desktop window (wide). Run after scripts/web-build when the game's look changes:
//
//   cp tests/web/*.mjs tools/web/screenshots.mjs build-web/node/
//   (scripts/web-serve &) ; node build-web/node/screenshots.mjs http://127.0.0.1:8080/ web/screenshots
import { openPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);
const shots = [["narrow", { width: 360, height: 640, scale: 2 }],
               ["wide", { width: 1280, height: 800, scale: 1 }]];
for (const [name, viewport] of shots) {
  const phone = await openPhone(out, { viewport });
  await phone.page.goto(url + "?title");
  await phone.started();
  await phone.until("the title", (r) => r.scene === "HomeScene", 30000);
  await phone.frames(240); // the pictures in, the title's intro over
  await phone.page.screenshot({ path: `${out}/${name}.jpg`, type: "jpeg", quality: 80 });
  await phone.close();
}
