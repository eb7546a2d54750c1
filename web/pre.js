// Toolchain helpers that SDL's web code calls by name and this toolchain's version lacks.

// Calls a function of the module's table with a list of arguments.
function dynCall(sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
}

// Browsers start audio only after a gesture: resume the context on one. A hidden page is
// silent: its audio is suspended when it hides or leaves, and resumed when it shows again
// (a browser that wants a gesture first gets it from the gesture listeners).
function autoResumeAudioContext(ctx) {
  var resume = function () {
    if (ctx.state === "suspended" && document.visibilityState === "visible") ctx.resume();
  };
  ["keydown", "mousedown", "touchstart", "touchend"].forEach(function (type) {
    document.addEventListener(type, resume, { capture: true });
  });
  var hide = function () { if (ctx.state === "running") ctx.suspend(); };
  document.addEventListener("visibilitychange", function () {
    document.visibilityState === "hidden" ? hide() : resume();
  });
  addEventListener("pagehide", hide);
  addEventListener("pageshow", resume);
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

// The player's store: the game's files under /data (main_web.cpp's kPrefsFile and its backup),
// kept by IDBFS in an IndexedDB database of that name, one record a file. Other tabs of the game
// share the database, so the files move in passes, each one IndexedDB transaction, which no other
// tab can write into: the records that changed come into /data, `save` runs (the game merges and
// saves), and the files that changed go back. A connection the browser closed (its storage was
// cleared, or another page deletes the database) is opened again, and the next pass writes every
// file, whatever the database still holds. A record that cannot be a file of the game's (no
// contents, a time that is not a date, a folder where the game keeps a file, past the store's
// size) is damaged: it is kept aside under "<its name>.damaged-<time>", never read again (the
// newest three of each name are kept), and the rest is read; the store then falls back on its
// backup.
var Store = {
  folder: "/data",
  files: "FILE_DATA",
  prefs: "/data/prefs.json",
  maxBytes: 64 << 20, // the game's store reads no larger file
  lost: false,

  drop: function () {
    var db = IDBFS.dbs[Store.folder];
    delete IDBFS.dbs[Store.folder];
    Store.lost = true;
    if (db) db.close();
  },

  // IDBFS's own, which keeps the connection in IDBFS.dbs.
  connect: function (callback) {
    IDBFS.getDB(Store.folder, function (err, db) {
      if (err || !db) return callback(err || new Error("IndexedDB did not open"));
      db.onversionchange = db.onclose = Store.drop; // a deletion waits for no open connection
      callback(null, db);
    });
  },

  // path -> time of every file in /data.
  local: function () {
    var times = {};
    IDBFS.getLocalSet({ mountpoint: Store.folder }, function (err, set) {
      if (err) throw err;
      for (var path in set.entries) times[path] = set.entries[path].timestamp.getTime();
    });
    return times;
  },

  // Why the record cannot be a file of the game's, or "".
  damage: function (key, v) {
    if (!v || typeof v !== "object") return "it is no record";
    if (!(v.timestamp instanceof Date) || isNaN(v.timestamp)) return "its time is not a date";
    if (FS.isDir(v.mode)) return key.indexOf(Store.prefs) === 0 ? "a folder in a file's place" : "";
    if (!FS.isFile(v.mode) || !ArrayBuffer.isView(v.contents)) return "it holds no file";
    return v.contents.byteLength > Store.maxBytes ? "it is over 64 MiB" : "";
  },

  // done(error) once IndexedDB has the pass, or it failed.
  pass: function (save, done, again) {
    Store.connect(function (err, db) {
      if (err) return done(err);
      var tx, rewrite = Store.lost;
      try {
        tx = db.transaction([Store.files], "readwrite");
      } catch (e) {
        // "The database connection is closing": open it again, once.
        if (again) return done(e);
        Store.drop();
        return Store.pass(save, done, true);
      }
      Store.lost = false;
      var files = tx.objectStore(Store.files), remote = {}, keys = null, indexed = false, failure;
      var fail = function (e) {
        failure = failure || e;
        try { tx.abort(); } catch (x) {}
      };
      tx.oncomplete = function () { done(null); };
      tx.onabort = function () {
        var e = failure || tx.error || new Error("the transaction was aborted");
        var lost = Store.lost;
        Store.lost = lost || rewrite;
        // The connection went during the pass: once more on a new one.
        if (lost && !again) Store.pass(save, done, true); else done(e);
      };
      var put = function (value, key) {
        try { files.put(value, key); } catch (e) { fail(e); }
      };
      var remove = function (key) {
        try { files.delete(key); } catch (e) { fail(e); }
      };
      var pull = function () {
        var local = Store.local(), wanted = [], left;
        keys.forEach(function (key) {
          var t = remote[key];
          if (!(key in remote) ? String(key).indexOf(".damaged-") < 0
                               : !(t instanceof Date) || local[key] !== t.getTime()) wanted.push(key);
        });
        // After a lost connection the database may be empty: what is only here stays, to go back.
        if (!rewrite) {
          Object.keys(local).sort().reverse().forEach(function (path) {
            if (!(path in remote)) IDBFS.removeLocalEntry(path, function () {});
          });
        }
        left = wanted.length;
        if (!left) return push();
        wanted.forEach(function (key) {
          files.get(key).onsuccess = function (event) {
            var value = event.target.result, why = Store.damage(String(key), value);
            if (!why) {
              IDBFS.storeLocalEntry(key, value, function (e) { if (e) why = String(e); });
            }
            if (why) {
              var time = new Date().toISOString().replace(/\D/g, "");
              var name = key + ".damaged-" + time.slice(0, 8) + "-" + time.slice(8, 14);
              for (var n = 2, base = name; keys.indexOf(name) >= 0; ++n) name = base + "-" + n;
              console.warn("The stored file " + key + " is damaged (" + why + "): kept as " + name);
              keys.push(name);
              delete remote[key];
              put({ damaged: value }, name);
              remove(key);
            }
            if (--left === 0) push();
          };
        });
      };
      // The records set aside: the newest three of each file's are kept, as the desktop does
      // (their names sort by the time in them).
      var prune = function () {
        var aside = {};
        keys.forEach(function (key) {
          var at = String(key).indexOf(".damaged-");
          if (at > 0) (aside[key.slice(0, at)] = aside[key.slice(0, at)] || []).push(key);
        });
        for (var name in aside) aside[name].sort().slice(0, -3).forEach(remove);
      };
      var push = function () {
        if (failure) return;
        prune();
        if (save) save();
        var local = Store.local();
        Object.keys(local).forEach(function (path) {
          var t = remote[path];
          if (rewrite || !(t instanceof Date) || t.getTime() !== local[path]) {
            IDBFS.loadLocalEntry(path, function (e, entry) {
              if (e) fail(e); else put(entry, path);
            });
          }
        });
        Object.keys(remote).forEach(function (path) {
          if (!(path in local)) remove(path);
        });
      };
      var ready = function () { if (indexed && keys) pull(); };
      try {
        files.index("timestamp").openKeyCursor().onsuccess = function (event) {
          var cursor = event.target.result;
          if (!cursor) { indexed = true; return ready(); }
          remote[cursor.primaryKey] = cursor.key;
          cursor.continue();
        };
        files.getAllKeys().onsuccess = function (event) { keys = event.target.result; ready(); };
      } catch (e) {
        fail(e);
      }
    });
  }
};

// A pass for the game: it saves inside, and hears how the pass went.
Module["storePass"] = function () {
  Store.pass(function () { Module["_orchard_store_save"](); }, function (err) {
    if (err) console.warn("storage flush failed", err);
    Module["_orchard_flushed"](err ? 0 : 1);
  });
};

// The player's saved files, read from IndexedDB as soon as the program's memory is there to hold
// them (preRun), while main() opens the window; the game opens its first scene once they are in
// (orchard_storage_read). After a failed read the game starts fresh and never flushes, so what
// the storage holds is not overwritten by a fresh start.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  FS.mkdir(Store.folder);
  FS.mount(IDBFS, {}, Store.folder);
  Store.pass(null, function (err) {
    if (err) {
      console.warn("storage read failed", err);
      Module["storageUnread"] = true;
    }
    Module["storageRead"] = true;
    performance.mark("orchard-storage-read");
    if (Module["calledRun"]) Module["_orchard_storage_read"]();
  });
});

// Asked once a visit, after the first result of a play (main_web.cpp): the browser may then
// keep the player's progress when it runs short of space.
Module["keepStorage"] = function () {
  var storage = navigator.storage;
  if (!storage || !storage.persist) return;
  storage.persisted().then(function (kept) {
    return kept || storage.persist();
  }).catch(function (err) {
    console.warn("the browser was not asked to keep the storage", err);
  });
};

// A file left out of the first download (the sounds): fetched from late/ beside the page, put in
// its place, then announced to the game. One that cannot be fetched is fetched again when the
// player asks (the page's message, Module.fileFailed).
// An effect (decode set) is decoded by the browser, off the main thread, and put in its file's
// place as float WAV: the mixer reads a sound by its contents, not its name, and takes that
// without decoding it again. On the main thread the Opus decoder cost a phone tens of
// milliseconds a clip, a frame late each time. A browser that cannot decode it hands the
// mixer the file as it came.
Module["fetchLate"] = function (path, decode) {
  var url = "late/" + path.replace(/^\/assets\//, "");
  url = (window.orchardFiles || {})[url] || url; // named by its hash (tools/web/hash_names.py)
  Module["lateAsked"] = (Module["lateAsked"] || 0) + 1;
  var get = function () {
    fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ": " + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      var original = new Uint8Array(bytes);
      return (decode ? decodedAsWav(bytes) : Promise.reject(null)).then(function (wav) {
        Module["lateDecoded"] = (Module["lateDecoded"] || 0) + 1;
        return wav;
      }, function (err) {
        if (err) console.warn("the browser did not decode " + url + "; the game will", err);
        return original;
      });
    }).then(function (contents) {
      FS.writeFile(path, contents);
      Module["ccall"]("orchard_file_arrived", null, ["string"], [path]);
      Module["lateArrived"] = (Module["lateArrived"] || 0) + 1;
    }).catch(function (err) {
      console.warn("a late file did not arrive", err);
      Module["fileFailed"](get);
    });
  };
  get();
};

// The sounds decode at 48 kHz, the rate the page's audio runs at (openAudioAt48k).
var soundDecoder = null;
function decodedAsWav(bytes) {
  if (typeof OfflineAudioContext === "undefined") return Promise.reject(null);
  try {
    soundDecoder = soundDecoder || new OfflineAudioContext(1, 1, 48000);
  } catch (e) {
    return Promise.reject(e);
  }
  // The promise form of decodeAudioData, which takes the bytes over: they are a copy here. A
  // browser with the callback form alone returns nothing, and keeps the game's decoder.
  var decoding;
  try {
    decoding = soundDecoder.decodeAudioData(bytes.slice(0));
  } catch (e) {
    return Promise.reject(e);
  }
  if (!decoding || typeof decoding.then !== "function") return Promise.reject(null);
  return decoding.then(function (audio) {
    var channels = audio.numberOfChannels, frames = audio.length;
    var wav = new ArrayBuffer(44 + frames * channels * 4), head = new DataView(wav);
    var text = function (at, s) {
      for (var i = 0; i < s.length; ++i) head.setUint8(at + i, s.charCodeAt(i));
    };
    text(0, "RIFF"); head.setUint32(4, wav.byteLength - 8, true); text(8, "WAVE");
    text(12, "fmt "); head.setUint32(16, 16, true);
    head.setUint16(20, 3, true); // IEEE float
    head.setUint16(22, channels, true); head.setUint32(24, audio.sampleRate, true);
    head.setUint32(28, audio.sampleRate * channels * 4, true);
    head.setUint16(32, channels * 4, true); head.setUint16(34, 32, true);
    text(36, "data"); head.setUint32(40, frames * channels * 4, true);
    var samples = new Float32Array(wav, 44);
    for (var c = 0; c < channels; ++c) {
      var data = audio.getChannelData(c);
      for (var i = 0, j = c; i < frames; ++i, j += channels) samples[j] = data[i];
    }
    return new Uint8Array(wav);
  });
}
