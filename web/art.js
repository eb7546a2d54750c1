// The pictures, rasterised by the browser from their SVG sources rather than downloaded as atlas
// pages: the sources are a twelfth of the pages' bytes, and they are drawn at the game screen's
// own resolution. The layout is the build's (assets/atlas.json: which picture sits where on
// which page); the page's pixels are that layout at the game's picture scale.
//
// The work is spread between the frames, in tasks of their own: each rasterises pieces of at
// most TILE pixels a side and hands them to the game while a piece as costly as the last still
// fits in BUDGET_MS, then yields to the browser, so a frame that falls due waits for one task at
// most. The pictures the game has asked for come first (what is on screen), then the rest in the
// order a player meets them. A picture draws once all its pieces are in. For the tests,
// Module.art.work holds each frame's time (the game's own) and Module.art.tasks each task's.
(function () {
  var TILE = 256;
  var BUDGET_MS = 8;
  var KEEP_FRAMES = 4000;

  var art = {
    scale: 0,
    wanted: [],        // the pictures asked for, in turn
    sources: null,
    pages: null,       // per page: { width, height, pictures left, sized, done }
    queue: null,       // every picture in the order a player meets them: { sprite, tile, done }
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
  // When they do not arrive they are fetched again as the player asks (Module.fileFailed).
  function fetchSources() {
    fetch((window.orchardFiles || {})["late/art/pictures.json"] || "late/art/pictures.json").then(function (response) {
      if (!response.ok) throw new Error("pictures.json: " + response.status);
      return response.json();
    }).then(function (sources) {
      art.sources = sources.sources || {};
      art.order = sources.order || [];
    }).catch(function (err) {
      console.warn("the pictures did not arrive", err);
      Module["fileFailed"](fetchSources);
    });
  }
  fetchSources();

  // Before the start, the asks wait as [page, x, y] for the layout.
  Module["artWant"] = function (page, x, y) {
    art.wanted.push([page, x, y]);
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
      return { width: p.width, height: p.height, left: 0, sized: false, done: false };
    });
    art.queue = [];
    manifest.sprites.forEach(function (s) {
      if (s.page < 0 || s.page >= art.pages.length) return;
      art.pages[s.page].left += 1;
      art.queue.push({ sprite: s, tile: 0, done: false });
    });
    art.left = art.pages.length;
    art.pages.forEach(function (page, index) {
      if (page.left === 0) complete(index);
    });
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

  function find(ask) {
    if (!Array.isArray(ask)) return ask;
    for (var i = 0; i < art.queue.length; ++i) {
      var s = art.queue[i].sprite;
      if (s.page === ask[0] && s.rect[0] === ask[1] && s.rect[1] === ask[2]) return art.queue[i];
    }
    return null;
  }

  // Of the pictures asked for, the smallest first: a few pixels may be all that hides the rest
  // (the fade over the splash).
  function nextPicture() {
    art.wanted = art.wanted.map(find).filter(function (p) { return p && !p.done; });
    if (art.wanted.length) {
      var area = function (p) { return p.sprite.rect[2] * p.sprite.rect[3]; };
      return art.wanted.reduce(function (a, b) { return area(b) < area(a) ? b : a; });
    }
    for (var i = 0; i < art.queue.length; ++i) {
      if (!art.queue[i].done) return art.queue[i];
    }
    return null;
  }

  function complete(index) {
    art.pages[index].done = true;
    art.pages[index].doneAt = performance.now();
    art.left -= 1;
    Module["_orchard_art_done"](index);
    if (art.left === 0) finish();
  }

  function send(page, x, y, w, h, pixels) {
    HEAPU8.set(pixels, art.heap);
    Module["_orchard_art_piece"](page, x, y, w, h, art.heap);
  }

  // One piece of a picture; false when it has to wait for a decode.
  function step(picture) {
    var s = picture.sprite, page = art.pages[s.page];
    if (!page.sized) {
      // The far corner first: the game makes the page's texture as large as its pieces reach.
      send(s.page, scaled(page.width) - 1, scaled(page.height) - 1, 1, 1, new Uint8Array(4));
      page.sized = true;
    }
    // The next pictures decode while this one is drawn.
    var at = art.queue.indexOf(picture);
    for (var ahead = at + 1; ahead <= at + 3 && ahead < art.queue.length; ++ahead) {
      if (!art.queue[ahead].done) image(art.queue[ahead].sprite.name);
    }
    var entry = image(s.name);
    art.lastName = s.name;
    if (!entry.ready && !entry.failed) return false;
    var x = scaled(s.rect[0]), y = scaled(s.rect[1]);
    var w = scaled(s.rect[2]), h = scaled(s.rect[3]);
    var across = Math.ceil(w / TILE), tiles = across * Math.ceil(h / TILE);
    if (!entry.failed && tiles > 0) {
      var tx = (picture.tile % across) * TILE, ty = Math.floor(picture.tile / across) * TILE;
      var tw = Math.min(TILE, w - tx), th = Math.min(TILE, h - ty);
      var g = art.context;
      g.clearRect(0, 0, TILE, TILE);
      g.drawImage(entry.img, -tx, -ty, w, h);
      send(s.page, x + tx, y + ty, tw, th, g.getImageData(0, 0, tw, th).data);
      picture.tile += 1;
    }
    if (entry.failed || picture.tile >= tiles) {
      delete art.images[s.name];
      picture.done = true;
      picture.doneAt = performance.now();
      Module["_orchard_art_ready"](s.page, s.rect[0], s.rect[1], s.rect[2], s.rect[3]);
      page.left -= 1;
      if (page.left === 0) complete(s.page);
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
    if (!art.pages || !art.sources || art.left <= 0) return;
    if (!art.ordered) {
      var met = function (picture) {
        var i = art.order.indexOf(picture.sprite.name);
        return i < 0 ? art.order.length : i;
      };
      art.queue.sort(function (a, b) { return met(a) - met(b); });
      art.ordered = true;
    }
    var oneAtLeast = true;
    for (var now = performance.now(); oneAtLeast || now + art.lastPiece < until;) {
      oneAtLeast = false;
      var picture = nextPicture();
      if (!picture || !step(picture)) return;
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
