// Lighthouse (npm, pinned) on the page as a host serves it, in Debian's Chromium: RUNS runs on a
// phone and RUNS on a desktop, each form's median printed with its metrics. Asserted only what
// holds on a busy two-core machine: accessibility, best practices and SEO (they do not depend on
// speed) at 100, and performance above a floor a loaded machine still clears.
//
//   node lighthouse.mjs URL RUNS [OUT_DIR]
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";
import * as chromeLauncher from "chrome-launcher";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";

const [url, runsText, out] = process.argv.slice(2);
const runs = Number(runsText || 3);
// The floors of the performance score: this machine scores far above them when idle.
const FLOORS = { mobile: 40, desktop: 70 };
const EXACT = ["accessibility", "best-practices", "seo"];
const METRICS = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                 "cumulative-layout-shift", "speed-index"];

const chromePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const flags = ["--headless=new", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--use-gl=swiftshader",
               "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function audit(form) {
  const results = [];
  for (let i = 0; i < runs; ++i) {
    // A browser of its own each run: nothing cached, no worker installed by the run before.
    const chrome = await chromeLauncher.launch({ chromePath, chromeFlags: flags });
    try {
      const result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error" },
                                      form === "desktop" ? desktopConfig : undefined);
      if (out) {
        mkdirSync(out, { recursive: true });
        writeFileSync(`${out}/${form}-${i + 1}.json`, result.report);
      }
      results.push(result.lhr);
    } finally {
      await chrome.kill();
    }
  }
  const scores = {};
  for (const category of Object.keys(results[0].categories)) {
    scores[category] = median(results.map((r) => Math.round(100 * (r.categories[category].score || 0))));
  }
  const metrics = METRICS.map((id) => {
    const value = median(results.map((r) => r.audits[id].numericValue));
    return id === "cumulative-layout-shift" ? `${id} ${value.toFixed(3)}` : `${id} ${Math.round(value)} ms`;
  });
  const each = results.map((r) => Math.round(100 * r.categories.performance.score)).join(", ");
  console.log(`web: lighthouse ${form}, median of ${runs}: ` +
              Object.entries(scores).map(([k, v]) => `${k} ${v}`).join(", ") + ` (performance ${each})`);
  console.log(`web: lighthouse ${form} metrics: ${metrics.join(", ")}`);
  const problems = [];
  for (const category of EXACT) {
    if (scores[category] !== 100) {
      const failing = Object.values(results[0].audits)
          .filter((a) => a.score !== null && a.score < 1 &&
                         results[0].categories[category].auditRefs.some((ref) => ref.id === a.id && ref.weight > 0))
          .map((a) => a.id);
      problems.push(`${form} ${category} ${scores[category]} (${failing.join(", ")})`);
    }
  }
  if (scores.performance < FLOORS[form]) problems.push(`${form} performance ${scores.performance} < ${FLOORS[form]}`);
  return problems;
}

const problems = [...await audit("mobile"), ...await audit("desktop")];
if (problems.length) {
  console.log("FAIL: lighthouse: " + problems.join("; "));
  process.exit(1);
}
console.log("web: lighthouse: accessibility, best practices and SEO at 100, performance above its floors");
