// The browser's part of the settings: the page hands the game its vibration motor and the
// system's `prefers-reduced-motion`; the title's gear opens the settings, and turning vibration
// on answers with a buzz through navigator.vibrate (stubbed, to count the buzzes).
//
//   node settings_device.mjs URL OUT_DIR
import { openPhone } from "./page.mjs";

const [url, out] = process.argv.slice(2);

function countBuzzes() {
  window.buzzes = [];
  navigator.vibrate = (ms) => {
    window.buzzes.push(ms);
    return true;
  };
}

const phone = await openPhone(out, { init: countBuzzes });
const { page, lines, frames, started, tap, shot } = phone;
const logged = async (line) => {
  for (let i = 0; i < 20 && !lines.some((l) => l.includes(line)); ++i) await frames(10);
  if (!lines.some((l) => l.includes(line))) throw new Error(`never logged: ${line}`);
};
let failed = false;
try {
  await page.emulateMedia({ reducedMotion: "reduce" });
  await page.goto(url + "?title").then(started);
  await logged("The device: a vibration motor; the system asks for reduced motion");
  await frames(30);
  await tap(648, 72); // the gear, top right
  await logged("Settings opened");
  await frames(10);
  await shot("settings");
  await tap(495, 670); // vibration: off to on
  await frames(10);
  const buzzes = await page.evaluate(() => window.buzzes);
  if (buzzes.length !== 1) throw new Error(`turning vibration on buzzed ${buzzes.length} times`);
  console.log("web: the settings see the motor and the reduced motion; vibration buzzes");
} catch (e) {
  failed = true;
  console.log("FAIL:", e.message);
  console.log(lines.slice(-30).join("\n"));
}
await phone.close();
process.exit(failed ? 1 : 0);
