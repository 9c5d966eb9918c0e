// What Emscripten's OpenAL asks of Emscripten's Browser object, and no more.
// OpenAL reads only its main loop's state, to hold back a hidden page's
// sound when the loop runs on animation frames; Asyncify reads it too, to
// pause that loop while a handler waits. The page runs no such loop (its
// own clock wakes the game, page_wiring.js), so the loop never runs, as it
// never ran with Emscripten's whole Browser linked: that object, with its
// full-screen, pointer-lock, canvas and main-loop code, was a sixth of the
// page's script.

mergeInto(LibraryManager.library, {
  $Browser__deps: [],
  $Browser__postset: '',
  $Browser: {
    mainLoop: {
      func: null,
      timingMode: 0,
    },
  },
});
