// What Emscripten's OpenAL asks of Emscripten's browser runtime, and no more.
//
// OpenAL reads only its main loop's state, to hold back a hidden page's
// sound when the loop runs on animation frames; Asyncify reads it too, to
// pause that loop while a handler waits. The page runs no such loop (its
// own clock wakes the game, page_wiring.js), so the loop never runs, as it
// never ran with Emscripten's whole Browser linked: that object, with its
// full-screen, pointer-lock, canvas and main-loop code, was a sixth of the
// page's script.
//
// OpenAL hands each new AudioContext to autoResumeAudioContext, for the
// browser to let it start at the player's first key, click or tap (some
// browsers let a context start only within one). Emscripten's own resumes
// the context then and leaves it running, though the game holds its device
// paused whenever nothing sounds out of play and while it is muted
// (OpenAlOutput): the browser's audio threads would then mix silence for a
// muted player's whole game, and at the name box for everyone. Here the
// context is started at a gesture too, and suspended again at once where
// the device is paused; the device's resume starts it when a sound is due.

mergeInto(LibraryManager.library, {
  $Browser__deps: [],
  $Browser__postset: '',
  $Browser: {
    mainLoop: {
      func: null,
      timingMode: 0,
    },
  },

  $autoResumeAudioContext__deps: ['$AL'],
  $autoResumeAudioContext: function(context) {
    var gestures = ['keydown', 'mousedown', 'touchstart'];
    var listen = function(on) {
      gestures.forEach(function(gesture) {
        (on ? document.addEventListener : document.removeEventListener)
            .call(document, gesture, start);
      });
    };
    var start = function() {
      if (context.state !== 'suspended') {
        listen(false);
        return;
      }
      context.resume().then(function() {
        listen(false);
        if (AL.paused) {
          context.suspend();
        }
      });
    };
    listen(true);
  },
});
