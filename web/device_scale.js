// The drawing scale SDL asks for: the screen's pixels per CSS pixel, at most 2. A phone at 3
// would fill a 1170 x 2532 canvas each frame for a picture a hand-held screen shows no sharper;
// the layout and the touches are in CSS pixels, so they do not change.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return Math.min((typeof devicePixelRatio == "number" && devicePixelRatio) || 1, 2);
  }
});
