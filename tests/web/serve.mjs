// scripts/web-serve as a real host: each big file comes compressed (brotli when the browser
// takes it, else gzip, else as it is) with its type and Content-Encoding, and decodes to the
// very file; the page, its worker and its manifest are checked again at every visit (no-cache),
// and the other files, named by their contents' hash, are kept for ever (immutable).
//
//   node serve.mjs URL PAGE_DIR
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import http from "node:http";

const [url, pageDir] = process.argv.slice(2);
const get = (path, encoding) => new Promise((resolve, reject) => {
  http.get(url + path, { headers: encoding ? { "Accept-Encoding": encoding } : {} }, (response) => {
    const parts = [];
    response.on("data", (part) => parts.push(part));
    response.on("end", () => resolve({ headers: response.headers, body: Buffer.concat(parts) }));
  }).on("error", reject);
});
const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };
const FILES = [["orchard-chain.wasm", "application/wasm"], ["orchard-chain.js", "text/javascript"],
               ["orchard-chain.data", "application/octet-stream"], ["index.html", "text/html"],
               ["late/art/pictures.json", "application/json"]];
// The page's list of its files named by their hash (tools/web/hash_names.py).
const index = readFileSync(join(pageDir, "index.html"), "utf8");
const named = JSON.parse(/window\.orchardFiles = (\{.*?\});/.exec(index)[1]);
const problems = [];
for (const [plain, type] of FILES) {
  const file = named[plain] || plain;
  const whole = readFileSync(join(pageDir, file));
  for (const [asked, expected] of [["br, gzip", "br"], ["gzip", "gzip"], ["", undefined]]) {
    const { headers, body } = await get(file, asked);
    const sent = headers["content-encoding"];
    if (sent !== expected) problems.push(`${file} for "${asked}": sent ${sent}, not ${expected}`);
    else if (!decode[sent](body).equals(whole)) problems.push(`${file} (${sent}) is not the file`);
    if (!String(headers["content-type"]).startsWith(type)) problems.push(`${file}: type ${headers["content-type"]}`);
  }
  const { headers } = await get(file, "br");
  const lifetime = plain === "index.html" ? "no-cache" : "public, max-age=31536000, immutable";
  if (headers["cache-control"] !== lifetime) problems.push(`${file}: Cache-Control ${headers["cache-control"]}`);
  if (plain !== "index.html" && file === plain) problems.push(`${plain} is not named by its hash`);
  if (plain === "orchard-chain.wasm") {
    const { body } = await get(file, "br, gzip");
    console.log(`web: web-serve sends orchard-chain.wasm in ${body.length} B of brotli (${whole.length} B whole)`);
  }
}
for (const file of ["", "index.html", "sw.js", "manifest.webmanifest"]) {
  const { headers } = await get(file, "gzip");
  if (headers["cache-control"] !== "no-cache") problems.push(`${file || "/"}: Cache-Control ${headers["cache-control"]}`);
}
if (problems.length) {
  console.log("FAIL: web-serve: " + problems.join("; "));
  process.exit(1);
}
console.log("web: web-serve sends the files compressed, decoding to themselves, with their types and cache lifetimes");
