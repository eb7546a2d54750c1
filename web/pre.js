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
