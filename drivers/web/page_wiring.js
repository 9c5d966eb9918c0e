// The page's side of the web driver, wired together: it starts the page's
// parts (page_view.js, page_input.js, page_files.js, with the facts they
// share with the C++ in page_facts.js, which the build writes), wakes the
// game on the page's clock, shows its messages and ends it. The C++ side
// (drivers/web/*.cpp) decides everything; the page's parts only touch the
// page, and call back into the game through its exported voidrift_* hooks.

mergeInto(LibraryManager.library, {
  $VR__deps: ['$PageView', '$PageInput', '$PageGamepad', '$PageFiles', '$PageOffline',
              '$PageLayout', '$Asyncify'],
  $VR__postset: 'VR.init();',
  $VR: {
    wakeDue: null,
    wakeTimer: null,
    // True while a message dialog holds a handler of the game open; the
    // page then hands the game nothing, as the handler is not over.
    busy: false,
    // Timing log lines ("<ms> tick <name>", "<ms> keydown <code>"), kept
    // only when the address asks for it with ?timing.
    timingLog: null,
    // When the page started, on its clock: set as it loads (a value here
    // would be taken when the page is built).
    started: 0,
    // Where the player's game stands (voidrift_page_show_phase): waiting to
    // start (0), being played (1) or over (2).
    phase: 0,
    // Whether the first picture is on the screen and what waited for it
    // (the sound, the speaker button, pads) has started.
    shownAll: false,

    // Runs `work` once no handler of the game waits.
    whenIdle: function(work) {
      if (VR.busy) {
        setTimeout(VR.whenIdle, 20, work);
      } else {
        work();
      }
    },

    // While a game is being played, leaving or reloading the page asks
    // first, where the browser lets a page ask.
    askBeforeLeaving: function(event) {
      event.preventDefault();
      event.returnValue = '';
    },

    // What the page shows of where the player's game stands
    // (voidrift_page_show_phase).
    showPhase: function(phase) {
      VR.phase = phase;
      if (phase === 1) {
        window.addEventListener('beforeunload', VR.askBeforeLeaving);
      } else {
        window.removeEventListener('beforeunload', VR.askBeforeLeaving);
      }
      document.getElementById('vr-bar-new-game').hidden = phase !== 2;
    },

    init: function() {
      VR.started = performance.now();
      PageView.init();
      if (typeof document === 'undefined') {
        return;
      }
      PageView.sizeGame();
      VR.timingLog = new URLSearchParams(location.search).has('timing') ? [] : null;
      // What the page's tests and benchmark read of it.
      window.voidriftPage = {
        get keysOn() { return PageInput.keysOn; },
        get phase() { return VR.phase; },
        get timingLog() { return VR.timingLog; },
        get elements() { return PageView.elements; },
        get surfaces() { return PageView.surfaces; },
        get firstFrameAt() { return PageView.firstFrameAt; },
        get areaWidth() { return PageView.areaWidth; },
        get areaHeight() { return PageView.areaHeight; },
        get scale() { return PageView.scale; },
        get fitted() { return PageLayout.fitted(); },
        get shown() { return VR.shownAll; },
      };
      PageFiles.init();
    },

    // While a handler waits, a wake-up that comes due waits too (VR.afterWait
    // serves it): ticks never run inside a handler.
    wake: function() {
      if (VR.busy) {
        return;
      }
      VR.wakeDue = null;
      clearTimeout(VR.wakeTimer);
      _voidrift_wake();
    },

    wakeIfDue: function() {
      if (VR.wakeDue !== null && performance.now() >= VR.wakeDue) {
        VR.wake();
      }
    },

    // The game's handler on the stack waits (Asyncify) for what `begin`
    // starts, which calls the function it is handed with the value the
    // handler's call returns once it is over. Meanwhile the page hands the
    // game nothing (VR.busy).
    waitInHandler: function(begin) {
      return Asyncify.handleSleep(function(wakeUp) {
        VR.busy = true;
        begin(function(value) {
          VR.busy = false;
          wakeUp(value);
          setTimeout(VR.afterWait);
        });
      });
    },

    // A handler that waited (for a message box, or for a file to be kept)
    // is over. What the player did meanwhile reaches the game, and so does a
    // wake-up that came due meanwhile: a handler the game's input delivered
    // re-arms the clock as it returns, but one run outside it (M, the
    // speaker button) does not, and the game would stand still until the
    // next key.
    afterWait: function() {
      PageInput.handOver();
      VR.wakeIfDue();
    },

    log: function(text) {
      if (VR.timingLog !== null) {
        VR.timingLog.push(performance.now().toFixed(3) + ' ' + text);
      }
    },

    status: function(text) {
      var status = document.getElementById('vr-status');
      if (status) {
        status.textContent = text;
      }
    },

    bindPage: function() {
      var on = function(id, event, handler) {
        var element = document.getElementById(id);
        if (element) {
          element.addEventListener(event, handler);
        }
      };
      PageInput.bind();
      PageLayout.bind();
      PageFiles.bindBar(on);
      on('vr-restart', 'click', function() { location.search = ''; });
      on('vr-new-game', 'click', function() { location.search = ''; });
      on('vr-bar-new-game', 'click', function() { location.search = ''; });
      PageInput.keysOn = true;
      // The game's start draws its first picture in this task; the frame
      // that shows it comes next, and what may wait until then follows it.
      requestAnimationFrame(function() {
        setTimeout(VR.whenIdle, 0, VR.shown);
      });
    },

    // The first picture is on the screen. Listening for pads starts the
    // browser's polling of them, the game's sound opens the browser's audio
    // and makes every sound, and the service worker is registered: none is
    // needed to see the game, and the start no longer waits for them.
    shown: function() {
      PageGamepad.bind();
      PageOffline.keepPage();
      _voidrift_page_shown();
      VR.shownAll = true;
    },
  },

  voidrift_page_start__deps: ['$VR'],
  voidrift_page_start: function() {
    VR.bindPage();
  },

  voidrift_page_query__deps: ['$VR', 'malloc'],
  // The address's parameter `name`, as a malloc'd string, or 0 when absent.
  voidrift_page_query: function(name) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) {
      return 0;
    }
    var size = lengthBytesUTF8(value) + 1;
    var pointer = _malloc(size);
    stringToUTF8(value, pointer, size);
    return pointer;
  },

  voidrift_page_now_us__deps: ['$VR'],
  voidrift_page_now_us: function() {
    return Math.floor((performance.now() - VR.started) * 1000);
  },

  voidrift_page_wake_at__deps: ['$VR'],
  // Wakes the game at `at_us` on the page's clock, by a time-out and, when
  // an animation frame comes first, by that frame; a negative instant
  // cancels. Time-outs count whole milliseconds: rounding up keeps a wake-up
  // from coming early.
  voidrift_page_wake_at: function(at_us) {
    clearTimeout(VR.wakeTimer);
    if (at_us < 0) {
      VR.wakeDue = null;
      return;
    }
    VR.wakeDue = VR.started + at_us / 1000;
    var wait = Math.max(0, Math.ceil(VR.wakeDue - performance.now()));
    VR.wakeTimer = setTimeout(VR.wake, wait);
  },

  voidrift_page_log__deps: ['$VR'],
  voidrift_page_log: function(text) {
    VR.log(UTF8ToString(text));
  },

  // The form's caption, as the window's title is on the desktop.
  voidrift_page_set_title: function(text) {
    document.title = UTF8ToString(text);
  },

  voidrift_page_show_message__deps: ['$VR'],
  // The game's message box: a modal dialog with OK, its title as the
  // desktop's box has it. The handler that opened it waits (Asyncify) until
  // it is closed, as the desktop's does.
  voidrift_page_show_message: function(title, text) {
    title = UTF8ToString(title);
    text = UTF8ToString(text);
    return VR.waitInHandler(function(done) {
      var dialog = document.getElementById('vr-dialog');
      var heading = document.getElementById('vr-dialog-title');
      heading.textContent = title;
      heading.hidden = title === '';
      document.getElementById('vr-dialog-text').textContent = text;
      dialog.addEventListener('close', function() { done(); }, {once: true});
      dialog.showModal();
      document.getElementById('vr-dialog-ok').focus();
    });
  },

  voidrift_page_show_sound__deps: ['$VR'],
  // The speaker button beside the others: it says whether the game is
  // heard, and switches it as M does.
  voidrift_page_show_sound: function(muted) {
    var button = document.getElementById('vr-sound');
    if (button.hidden) {
      button.addEventListener('click', function() { _voidrift_switch_sound(); });
      button.hidden = false;
    }
    button.textContent = muted ? 'Sound off' : 'Sound on';
    button.setAttribute('aria-pressed', muted ? 'true' : 'false');
  },

  voidrift_page_show_phase__deps: ['$VR'],
  voidrift_page_show_phase: function(phase) {
    VR.showPhase(phase);
  },

  voidrift_page_status__deps: ['$VR'],
  voidrift_page_status: function(text) {
    VR.status(UTF8ToString(text));
  },

  voidrift_page_end__deps: ['$VR', '$PageInput', '$PageFiles', '$PageFileSystem'],
  // The game has ended: the page says so and offers a new one, and the
  // demo when one was recorded.
  voidrift_page_end: function(note) {
    note = UTF8ToString(note);
    PageInput.keysOn = false;
    clearTimeout(VR.wakeTimer);
    clearInterval(PageFiles.recordingTimer);
    PageFiles.keepRecording();
    VR.showPhase(0);
    document.getElementById('vr-stage').hidden = true;
    var ended = document.getElementById('vr-ended');
    document.getElementById('vr-ended-note').textContent = note;
    if (PageFileSystem.recordingPath) {
      PageFiles.offerRecording('vr-ended-demo');
    }
    ended.hidden = false;
    document.title = 'Voidrift II';
  },
});
