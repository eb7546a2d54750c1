// The pictures, rasterised by the browser from their SVG sources rather than downloaded as atlas
// pages: the sources are a twelfth of the pages' bytes, and they are drawn at the game screen's
// own resolution. The layout is the build's (assets/atlas.json: which picture sits where on
// which page); the page's pixels are that layout at the game's picture scale.
//
// The work is spread between the frames, in tasks of their own: each rasterises pieces of at
// most TILE pixels a side and hands them to the game while a piece as costly as the last still
// fits in BUDGET_MS, then yields to the browser, so a frame that falls due waits for one task at
// most. The pages the game has asked for come first (what is on screen), then the rest in the
// order a player meets them. A page draws once all its pieces are in. For the tests,
// Module.art.work holds each frame's time (the game's own) and Module.art.tasks each task's.
(function () {
  var TILE = 256;
  var BUDGET_MS = 8;
  var KEEP_FRAMES = 4000;

  var art = {
    scale: 0,
    wanted: [],
    sources: null,
    pages: null,       // per page: { sprites, next sprite, next tile, done }
    order: [],         // the pictures' names in the order a player meets them
    images: {},        // name -> { img, ready, failed }
    left: -1,          // pages not complete yet (-1 before the start)
    completeAt: 0,     // performance.now() when the last page was in
    work: new Float32Array(KEEP_FRAMES),
    tasks: [],         // each task's time, ms
    slow: [],          // pieces over 30 ms: [picture, ms]
    lastName: "",
    lastPiece: 0,      // the last piece's time, the guess for the next one's
    frames: 0,
    frameStart: 0,
    heap: 0,
    canvas: null,
    context: null
  };
  Module["art"] = art;

  // Fetched at once, beside the program's own download; the first frame does not wait for it.
  fetch("late/art/pictures.json").then(function (response) {
    if (!response.ok) throw new Error("pictures.json: " + response.status);
    return response.json();
  }).then(function (sources) {
    art.sources = sources.sources;
    art.order = sources.order;
  }).catch(function (err) {
    console.warn("the pictures did not arrive; the game draws without them", err);
  });

  Module["artWant"] = function (page) {
    if (art.wanted.indexOf(page) < 0) art.wanted.push(page);
  };

  Module["artStart"] = function (scale) {
    var manifest;
    try {
      manifest = JSON.parse(FS.readFile("/assets/atlas.json", { encoding: "utf8" }));
    } catch (err) {
      console.warn("the atlas layout did not read", err);
      return;
    }
    art.scale = scale;
    art.pages = manifest.pages.map(function (p) {
      return { width: p.width, height: p.height, sprites: [], sprite: 0, tile: 0, sized: false,
               done: false };
    });
    manifest.sprites.forEach(function (s) {
      if (s.page >= 0 && s.page < art.pages.length) art.pages[s.page].sprites.push(s);
    });
    art.left = art.pages.length;
    art.heap = Module["_malloc"](TILE * TILE * 4);
    if (typeof OffscreenCanvas !== "undefined") {
      art.canvas = new OffscreenCanvas(TILE, TILE);
    } else {
      art.canvas = document.createElement("canvas");
      art.canvas.width = art.canvas.height = TILE;
    }
    art.context = art.canvas.getContext("2d", { willReadFrequently: true });
    setTimeout(task, 0);
  };

  // The page rounds as the game does (SdlRenderer::source): lround(v * scale).
  function scaled(v) { return Math.round(v * art.scale); }

  function image(name) {
    var known = art.images[name];
    if (known) return known;
    var entry = { img: new Image(), ready: false, failed: false };
    art.images[name] = entry;
    var svg = art.sources[name];
    if (typeof svg !== "string") {
      entry.failed = true;
      console.warn("no source for the picture " + name);
      return entry;
    }
    // A data address loads in a quarter of the main thread's time of a blob's.
    entry.img.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
    entry.img.decode().then(function () {
      entry.ready = true;
    }).catch(function (err) {
      entry.failed = true;
      console.warn("the picture " + name + " did not decode", err);
    });
    return entry;
  }

  function nextPage() {
    while (art.wanted.length && art.pages[art.wanted[0]] && art.pages[art.wanted[0]].done) {
      art.wanted.shift();
    }
    if (art.wanted.length && art.pages[art.wanted[0]]) return art.wanted[0];
    var best = -1;
    for (var i = 0; i < art.pages.length; ++i) {
      if (!art.pages[i].done && (best < 0 || art.pages[i].met < art.pages[best].met)) best = i;
    }
    return best;
  }

  function send(page, x, y, w, h, pixels) {
    HEAPU8.set(pixels, art.heap);
    Module["_orchard_art_piece"](page, x, y, w, h, art.heap);
  }

  // One piece of the page's current picture; false when it has to wait for a decode.
  function step(index) {
    var page = art.pages[index];
    if (!page.sized) {
      // The far corner first: the game makes the page's texture as large as its pieces reach.
      send(index, scaled(page.width) - 1, scaled(page.height) - 1, 1, 1, new Uint8Array(4));
      page.sized = true;
    }
    if (page.sprite >= page.sprites.length) {
      page.done = true;
      art.left -= 1;
      Module["_orchard_art_done"](index);
      if (art.left === 0) finish();
      return true;
    }
    var s = page.sprites[page.sprite];
    // The next pictures decode while this one is drawn.
    for (var ahead = 1; ahead <= 3 && page.sprite + ahead < page.sprites.length; ++ahead) {
      image(page.sprites[page.sprite + ahead].name);
    }
    var entry = image(s.name);
    art.lastName = s.name;
    if (!entry.ready && !entry.failed) return false;
    var x = scaled(s.rect[0]), y = scaled(s.rect[1]);
    var w = scaled(s.rect[2]), h = scaled(s.rect[3]);
    var across = Math.ceil(w / TILE), tiles = across * Math.ceil(h / TILE);
    if (!entry.failed && tiles > 0) {
      var tx = (page.tile % across) * TILE, ty = Math.floor(page.tile / across) * TILE;
      var tw = Math.min(TILE, w - tx), th = Math.min(TILE, h - ty);
      var g = art.context;
      g.clearRect(0, 0, TILE, TILE);
      g.drawImage(entry.img, -tx, -ty, w, h);
      send(index, x + tx, y + ty, tw, th, g.getImageData(0, 0, tw, th).data);
      page.tile += 1;
    }
    if (entry.failed || page.tile >= tiles) {
      delete art.images[s.name];
      page.sprite += 1;
      page.tile = 0;
    }
    return true;
  }

  function finish() {
    art.completeAt = performance.now();
    art.images = {};
    art.sources = null;
    Module["_free"](art.heap);
    art.heap = 0;
  }

  // One piece at least: a piece costlier than the budget must not stop the work.
  function rasterise(until) {
    var oneAtLeast = true;
    if (!art.pages || !art.sources || art.left <= 0) return;
    if (!art.ordered) {
      // A page comes when its first-met picture is due.
      art.pages.forEach(function (page) {
        page.met = page.sprites.reduce(function (m, s) {
          var i = art.order.indexOf(s.name);
          return Math.min(m, i < 0 ? art.order.length : i);
        }, art.order.length);
      });
      art.ordered = true;
    }
    for (var now = performance.now(); oneAtLeast || now + art.lastPiece < until;) {
      oneAtLeast = false;
      var index = nextPage();
      if (index < 0 || !step(index)) return;
      var then = performance.now();
      art.lastPiece = then - now;
      if (art.lastPiece > 30 && art.slow.length < 100) art.slow.push([art.lastName, art.lastPiece]);
      now = then;
    }
  }

  function task() {
    var start = performance.now();
    rasterise(start + BUDGET_MS);
    if (art.tasks.length < KEEP_FRAMES) art.tasks.push(performance.now() - start);
    if (art.left > 0) setTimeout(task, art.sources ? 0 : 50);
  }

  // Each frame's work is timed from before the game's step to after it.
  var before = Module["preMainLoop"], after = Module["postMainLoop"];
  Module["preMainLoop"] = function () {
    art.frameStart = performance.now();
    return before ? before() : undefined;
  };
  Module["postMainLoop"] = function () {
    if (after) after();
    if (art.frames < KEEP_FRAMES) art.work[art.frames] = performance.now() - art.frameStart;
    art.frames += 1;
  };
})();
