// Toolchain helpers that SDL's web code calls by name and this toolchain's version lacks.

// Calls a function of the module's table with a list of arguments.
function dynCall(sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
}

// Browsers start audio only after a gesture: resume the context on the first one.
function autoResumeAudioContext(ctx) {
  ["keydown", "mousedown", "touchstart", "touchend"].forEach(function (type) {
    document.addEventListener(type, function () {
      if (ctx.state === "suspended") ctx.resume();
    }, { capture: true, once: true });
  });
}

// SDL makes the page's audio context when the game opens its sound, unless one is there. This
// one runs at the rate the Opus sounds decode at, 48 kHz: at a device's 44.1 kHz the mixer took
// that rate and resampled every clip as it loaded, a third of each clip's loading, on the main
// thread. The browser converts to the device's rate on its audio thread instead.
Module["openAudioAt48k"] = function () {
  var SDL2 = Module["SDL2"] = Module["SDL2"] || {};
  if (SDL2.audioContext || typeof AudioContext === "undefined") return;
  try {
    SDL2.audioContext = new AudioContext({ sampleRate: 48000 });
  } catch (e) {
    return; // a browser without the option: SDL makes its own at the device's rate
  }
  autoResumeAudioContext(SDL2.audioContext);
};

// The player's saved files, read from IndexedDB as soon as the program's memory is there to hold
// them (preRun), while main() opens the window; the game opens its first scene once they are in
// (orchard_storage_read). After a failed read the game starts fresh and never flushes, so what
// the storage holds is not overwritten by a fresh start.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn("storage read failed", err);
      Module["storageUnread"] = true;
    }
    Module["storageRead"] = true;
    performance.mark("orchard-storage-read");
    if (Module["calledRun"]) Module["_orchard_storage_read"]();
  });
});

// A file left out of the first download (the sounds): fetched from late/ beside the page, put in
// its place, then announced to the game. One that cannot be fetched leaves the game without it.
Module["fetchLate"] = function (path) {
  var url = "late/" + path.replace(/^\/assets\//, "");
  Module["lateAsked"] = (Module["lateAsked"] || 0) + 1;
  fetch(url).then(function (response) {
    if (!response.ok) throw new Error(url + ": " + response.status);
    return response.arrayBuffer();
  }).then(function (bytes) {
    FS.writeFile(path, new Uint8Array(bytes));
    Module["ccall"]("orchard_file_arrived", null, ["string"], [path]);
    Module["lateArrived"] = (Module["lateArrived"] || 0) + 1;
  }).catch(function (err) {
    console.warn("a late file did not arrive", err);
  });
};
