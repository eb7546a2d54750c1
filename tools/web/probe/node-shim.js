// Lets the probe run headless under node; a no-op in a page.
if (typeof process === 'object' && typeof process.versions === 'object' &&
    typeof process.versions.node === 'string') {
  // Node 18 and later have fetch, which this emscripten's loader then tries on the .wasm's file
  // path; without it the loader reads the file.
  globalThis.fetch = undefined;
  // No Web Audio under node: a silent stand-in lets SDL's emscripten audio driver open, so the
  // probe loads and converts sounds through the same code as in a page.
  globalThis.navigator = globalThis.navigator || {};
  globalThis.document = globalThis.document || {
    getElementById: function() { return null; },
    addEventListener: function() {},
    removeEventListener: function() {},
  };
  globalThis.AudioContext = function() {
    this.sampleRate = 44100;
    this.state = 'running';
    this.destination = {};
    this.createScriptProcessor = function() {
      return { connect: function() {}, disconnect: function() {} };
    };
    this.resume = function() {};
    this.close = function() {};
  };
}
