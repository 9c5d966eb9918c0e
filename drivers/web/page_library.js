// The page's side of the web driver: the elements that show the form's
// controls, the canvases its lines and dots are drawn on, the clock's
// wake-ups, the keys, the message dialog and the browser's storage. The C++
// side (drivers/web/*.cpp) decides everything; this file only touches the
// page, and calls back into the game through the exported voidrift_* hooks.

mergeInto(LibraryManager.library, {
  $VR__deps: ['$IDBFS', 'malloc', 'free'],
  $VR__postset: 'VR.init();',
  $VR: {
    // The game's client area in CSS pixels; the demo being replayed may
    // change it.
    areaWidth: 679,
    areaHeight: 485,
    scale: 1,
    // Elements, and canvases, by control index; -1 is the form itself.
    elements: null,
    surfaces: null,
    pendingPaint: false,
    firstFrameAt: null,
    wakeDue: null,
    wakeTimer: null,
    // True while a message dialog holds a handler of the game open; the
    // page then hands the game nothing, as the handler is not over.
    busy: false,
    keysOn: false,
    keyUpsWhileBusy: [],
    focusLostWhileBusy: false,
    // Timing log lines ("<ms> tick <name>", "<ms> keydown <code>"), kept
    // only when the address asks for it with ?timing.
    timingLog: null,
    storageFailure: '',
    // When the page started, on its clock: set as it loads (a value here
    // would be taken when the page is built).
    started: 0,

    init: function() {
      VR.started = performance.now();
      VR.elements = new Map();
      VR.surfaces = new Map();
      if (typeof document === 'undefined') {
        return;
      }
      VR.timingLog = new URLSearchParams(location.search).has('timing') ? [] : null;
      window.voidriftPage = VR;
      // The page's head began reading the working directory's files from
      // the browser's storage while the module downloaded and compiled; the
      // game takes them in voidrift_page_open_storage.
      VR.keptFiles = typeof voidriftStorage === 'undefined' ? Promise.resolve(null)
                                                            : voidriftStorage;
    },

    // The working directory, mounted on the browser's storage, with the
    // files kept there. Only once the runtime is up: the files are written
    // into the module's memory. Resolves to '' or what went wrong.
    openStorage: function() {
      return VR.keptFiles.then(function(kept) {
        return new Promise(function(resolve) {
          try {
            FS.mkdir('/play');
            FS.mount(IDBFS, {}, '/play');
            if (VR.takeKeptFiles(kept)) {
              resolve('');
            } else {
              FS.syncfs(true, function(error) { resolve(error ? String(error) : ''); });
            }
          } catch (error) {
            resolve(String(error));
          }
        });
      });
    },

    // The page read the kept files before the module was there; they are
    // written into the working directory as IDBFS's own load writes them,
    // so its later saves see them as unchanged. False when what the page
    // read is not what IDBFS would read (a first visit's empty database,
    // another version of IDBFS): IDBFS then loads them itself.
    takeKeptFiles: function(kept) {
      var database = kept && kept.database;
      if (!database) {
        return false;
      }
      if (kept.folder !== '/play' || kept.storeName !== IDBFS.DB_STORE_NAME ||
          database.version !== IDBFS.DB_VERSION || kept.records === null) {
        database.close();
        return false;
      }
      IDBFS.dbs['/play'] = database;
      var order = kept.paths.map(function(path, index) { return index; });
      order.sort(function(a, b) { return kept.paths[a] < kept.paths[b] ? -1 : 1; });
      order.forEach(function(index) {
        IDBFS.storeLocalEntry(kept.paths[index], kept.records[index], function(error) {
          if (error) {
            throw error;
          }
        });
      });
      return true;
    },

    game: function() {
      return document.getElementById('vr-game');
    },

    // The client area, scaled down (never up) to fit the browser's window
    // with the page's bar beneath it; the field itself never changes.
    fit: function() {
      var game = VR.game();
      var bar = document.getElementById('vr-bar');
      var room = window.innerHeight - (bar ? bar.offsetHeight : 0) - 8;
      VR.scale = Math.min(1, window.innerWidth / VR.areaWidth, room / VR.areaHeight);
      game.style.width = VR.areaWidth + 'px';
      game.style.height = VR.areaHeight + 'px';
      game.style.transform = VR.scale < 1 ? 'scale(' + VR.scale + ')' : '';
      game.parentElement.style.width = Math.floor(VR.areaWidth * VR.scale) + 'px';
      game.parentElement.style.height = Math.floor(VR.areaHeight * VR.scale) + 'px';
      VR.surfaces.forEach(function(surface) { surface.resized = true; });
      VR.requestPaint();
    },

    container: function(parentIndex) {
      return parentIndex < 0 ? VR.game() : VR.elements.get(parentIndex);
    },

    // A canvas covering its container, under the container's other parts.
    surface: function(index) {
      var surface = VR.surfaces.get(index);
      if (!surface) {
        var canvas = document.createElement('canvas');
        canvas.className = 'vr-lines';
        var container = VR.container(index);
        container.insertBefore(canvas, container.firstChild);
        surface = {canvas: canvas, lines: new Int32Array(0), dots: new Int32Array(0),
                   dirty: true, resized: true};
        VR.surfaces.set(index, surface);
      }
      return surface;
    },

    requestPaint: function() {
      if (!VR.pendingPaint) {
        VR.pendingPaint = true;
        requestAnimationFrame(VR.animationFrame);
      }
    },

    // Once per display frame while the picture changes: a wake-up that has
    // come due is served first, so the frame shows the latest tick.
    animationFrame: function() {
      VR.pendingPaint = false;
      if (VR.wakeDue !== null && performance.now() >= VR.wakeDue) {
        VR.wake();
      }
      VR.surfaces.forEach(VR.paint);
    },

    paint: function(surface) {
      if (!surface.dirty && !surface.resized) {
        return;
      }
      var canvas = surface.canvas;
      var container = canvas.parentElement;
      var ratio = (window.devicePixelRatio || 1) * VR.scale;
      var width = container.clientWidth;
      var height = container.clientHeight;
      if (surface.resized) {
        canvas.style.width = width + 'px';
        canvas.style.height = height + 'px';
        canvas.width = Math.max(1, Math.round(width * ratio));
        canvas.height = Math.max(1, Math.round(height * ratio));
        surface.resized = false;
      }
      var context = canvas.getContext('2d', {alpha: false});
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
      context.fillStyle = '#000';
      context.fillRect(0, 0, width, height);
      var lines = surface.lines;
      if (lines.length > 0) {
        // One logical pixel, on pixel centres, as the desktop draws them.
        context.strokeStyle = '#fff';
        context.lineWidth = 1;
        context.lineCap = 'square';
        context.beginPath();
        for (var i = 0; i < lines.length; i += 4) {
          context.moveTo(lines[i] + 0.5, lines[i + 1] + 0.5);
          context.lineTo(lines[i + 2] + 0.5, lines[i + 3] + 0.5);
        }
        context.stroke();
      }
      var dots = surface.dots;
      for (var j = 0; j < dots.length; j += 3) {
        var colour = dots[j + 2];
        context.fillStyle = 'rgb(' + ((colour >> 16) & 255) + ',' + ((colour >> 8) & 255) + ',' +
                            (colour & 255) + ')';
        context.fillRect(dots[j] - 1, dots[j + 1] - 1, 3, 3);
      }
      surface.dirty = false;
      if (VR.firstFrameAt === null) {
        VR.firstFrameAt = performance.now();
      }
    },

    wake: function() {
      if (VR.busy) {
        return;
      }
      VR.wakeDue = null;
      clearTimeout(VR.wakeTimer);
      _voidrift_wake();
    },

    log: function(text) {
      if (VR.timingLog !== null) {
        VR.timingLog.push(performance.now().toFixed(3) + ' ' + text);
      }
    },

    utf8Length: function(text) {
      return lengthBytesUTF8(text);
    },

    // The UTF-16 index at `bytes` bytes of UTF-8 into `text`.
    utf16Index: function(text, bytes) {
      var index = 0;
      while (index < text.length && bytes > 0) {
        var code = text.codePointAt(index);
        bytes -= code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        index += code >= 0x10000 ? 2 : 1;
      }
      return index;
    },

    withText: function(text, use) {
      var size = lengthBytesUTF8(text) + 1;
      var pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      try {
        use(pointer);
      } finally {
        _free(pointer);
      }
    },

    // The form's key code: the browser's codes equal the game's for Enter,
    // Esc, Space, the arrows, letters and digits; keypad digits count as
    // digits; every other key is 0.
    formKey: function(event) {
      var code = event.keyCode;
      if (code === 13 || code === 27 || code === 32 || (code >= 37 && code <= 40) ||
          (code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
        return code;
      }
      if (code >= 96 && code <= 105) {
        return code - 48;
      }
      return 0;
    },

    shiftState: function(event) {
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    },

    typedIntoBox: function(event) {
      var target = event.target;
      return target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA');
    },

    onKey: function(event) {
      if (!VR.keysOn || event.target.closest('#vr-bar, #vr-ended')) {
        return;
      }
      var down = event.type === 'keydown';
      if (VR.busy) {
        if (!down) {
          VR.keyUpsWhileBusy.push([VR.formKey(event), VR.shiftState(event)]);
        }
        return;
      }
      var code = VR.formKey(event);
      // Only the keys that would scroll the page lose their default, and
      // never in the name box, where Space types a blank and the arrows
      // move the cursor.
      var scrolls = code === 32 || (code >= 37 && code <= 40);
      if (scrolls && !VR.typedIntoBox(event)) {
        event.preventDefault();
      }
      _voidrift_key(down ? 1 : 0, code, VR.shiftState(event));
    },

    // A key released, or the page's focus lost, while a dialog held the
    // game reaches it once the handler is over, so no key stays held that
    // nobody holds.
    deliverKeyUpsWhileBusy: function() {
      var keyUps = VR.keyUpsWhileBusy;
      VR.keyUpsWhileBusy = [];
      keyUps.forEach(function(keyUp) { _voidrift_key(0, keyUp[0], keyUp[1]); });
      if (VR.focusLostWhileBusy) {
        VR.focusLostWhileBusy = false;
        _voidrift_focus_lost();
      }
    },

    onFocusLost: function() {
      if (!VR.keysOn) {
        return;
      }
      if (VR.busy) {
        VR.focusLostWhileBusy = true;
      } else {
        _voidrift_focus_lost();
      }
    },

    // A text panel's lines are never wrapped: the font shrinks until the
    // longest fits, as on the desktop.
    fitPanelFont: function(element) {
      if (element.clientWidth === 0) {
        return;
      }
      var pixels = 11;
      element.style.fontSize = pixels + 'px';
      while (pixels > 6 && element.scrollWidth > element.clientWidth) {
        pixels -= 1;
        element.style.fontSize = pixels + 'px';
      }
    },

    status: function(text) {
      var status = document.getElementById('vr-status');
      if (status) {
        status.textContent = text;
      }
    },

    download: function(path, name) {
      var data;
      try {
        data = FS.readFile(path);
      } catch (error) {
        VR.status(name + ' is not there yet.');
        return;
      }
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([data], {type: 'text/plain'}));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    },

    persist: function() {
      FS.syncfs(false, function(error) {
        if (error) {
          VR.status('The browser refused to keep the files: ' + error);
        }
      });
    },

    readPickedFile: function(input, use) {
      var file = input.files[0];
      input.value = '';
      if (!file) {
        return;
      }
      file.arrayBuffer().then(function(buffer) { use(file.name, new Uint8Array(buffer)); });
    },

    // The player's own shapes, for the next start; the shipped ones never
    // replace them.
    loadShapes: function(input) {
      var files = Array.from(input.files);
      input.value = '';
      var wanted = files.filter(function(file) {
        return file.name === 'ship.txt' || file.name === 'asteroid.txt';
      });
      if (wanted.length === 0) {
        VR.status('Only ship.txt and asteroid.txt hold shapes.');
        return;
      }
      Promise.all(wanted.map(function(file) {
        return file.arrayBuffer().then(function(buffer) {
          FS.writeFile('/play/' + file.name, new Uint8Array(buffer));
          return file.name;
        });
      })).then(function(names) {
        FS.syncfs(false, function(error) {
          VR.status(error ? 'The browser refused to keep ' + names.join(' and ') + ': ' + error
                          : names.join(' and ') + ' loaded: used from the next start.');
          if (!error) {
            document.getElementById('vr-restart').hidden = false;
          }
        });
      });
    },

    replayPicked: function(input) {
      VR.readPickedFile(input, function(name, data) {
        try {
          FS.mkdir('/play/demos');
        } catch (error) {
          // Already there.
        }
        FS.writeFile('/play/demos/' + name, data);
        FS.syncfs(false, function() {
          location.search = '?replay=' + encodeURIComponent(name);
        });
      });
    },

    bindPage: function() {
      var on = function(id, event, handler) {
        var element = document.getElementById(id);
        if (element) {
          element.addEventListener(event, handler);
        }
      };
      document.addEventListener('keydown', VR.onKey, true);
      document.addEventListener('keyup', VR.onKey, true);
      window.addEventListener('blur', VR.onFocusLost);
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') {
          VR.onFocusLost();
        }
      });
      window.addEventListener('resize', VR.fit);
      on('vr-shapes', 'change', function(event) { VR.loadShapes(event.target); });
      on('vr-demo-file', 'change', function(event) { VR.replayPicked(event.target); });
      on('vr-scores', 'click', function() { VR.download('/play/highscores.txt', 'highscores.txt'); });
      on('vr-restart', 'click', function() { location.search = ''; });
      on('vr-new-game', 'click', function() { location.search = ''; });
      // The bar's buttons give the focus back, so the game's keys never
      // press them.
      document.querySelectorAll('#vr-bar button, #vr-bar label').forEach(function(button) {
        button.addEventListener('mouseup', function() { button.blur(); });
      });
      VR.keysOn = true;
      VR.fit();
    },
  },

  // A sync of a file in the browser's storage: Emscripten's own hands a
  // failed sync back as a success, and a score the browser refused to keep
  // would pass for kept. This one fails the sync, so the game's write fails
  // with its own message naming the file: "no space" for a full quota, an
  // I/O error for storage refused.
  fd_sync__deps: ['$Asyncify', '$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (error) {
      return error.errno;
    }
    // The demo being recorded goes to storage every second on its own
    // (voidrift_page_keep_recording): a sync for each of its lines would
    // hold the game for every event.
    if (VR.recordingPath &&
        stream.path.split('/').pop() === VR.recordingPath.split('/').pop()) {
      return 0;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      // The handler that writes waits for the sync, as for a message box:
      // no other event may enter the game meanwhile.
      VR.busy = true;
      mount.type.syncfs(mount, false, function(error) {
        VR.busy = false;
        if (!error) {
          wakeUp(0);
        } else if (error.name === 'QuotaExceededError') {
          wakeUp({{{ cDefine('ENOSPC') }}});
        } else {
          wakeUp({{{ cDefine('EIO') }}});
        }
        setTimeout(VR.deliverKeyUpsWhileBusy);
      });
    });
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

  voidrift_page_set_title: function(text) {
    document.title = UTF8ToString(text);
  },

  voidrift_page_set_area__deps: ['$VR'],
  voidrift_page_set_area: function(width, height) {
    if (width !== VR.areaWidth || height !== VR.areaHeight) {
      VR.areaWidth = width;
      VR.areaHeight = height;
      VR.fit();
    }
  },

  // kind: 0 frame, 1 label, 2 button, 3 name box, 4 text panel, 5 slider.
  voidrift_page_create__deps: ['$VR'],
  voidrift_page_create: function(index, kind, parentIndex, border) {
    var element;
    if (kind === 2) {
      element = document.createElement('button');
      element.tabIndex = -1;
      // A button never takes the focus from the name box.
      element.addEventListener('mousedown', function(event) { event.preventDefault(); });
      element.addEventListener('click', function() {
        if (!VR.busy) {
          _voidrift_click(index);
        }
      });
    } else if (kind === 3) {
      element = document.createElement('input');
      element.type = 'text';
      element.spellcheck = false;
      element.autocomplete = 'off';
      var report = function() {
        var text = element.value;
        var start = VR.utf8Length(text.slice(0, element.selectionStart));
        var length = VR.utf8Length(text.slice(element.selectionStart, element.selectionEnd));
        return [text, start, length];
      };
      element.addEventListener('input', function() {
        if (VR.busy) {
          return;
        }
        var edit = report();
        VR.withText(edit[0], function(text) { _voidrift_edit(index, text, edit[1], edit[2]); });
      });
      var select = function() {
        var edit = report();
        _voidrift_select(index, edit[1], edit[2]);
      };
      ['select', 'keyup', 'mouseup', 'focus'].forEach(function(event) {
        element.addEventListener(event, select);
      });
    } else if (kind === 5) {
      element = document.createElement('input');
      element.type = 'range';
      element.tabIndex = -1;
      element.addEventListener('mousedown', function() {
        var focused = document.activeElement;
        setTimeout(function() {
          if (focused && focused !== element) {
            focused.focus();
          }
        });
      });
      element.addEventListener('input', function() {
        if (!VR.busy) {
          _voidrift_slider(index, Number(element.value));
        }
      });
    } else {
      element = document.createElement('div');
    }
    element.className = ['vr-frame', 'vr-label', 'vr-button', 'vr-box', 'vr-panel',
                         'vr-slider'][kind] + (border ? ' vr-border' : '');
    if (kind === 0) {
      var caption = document.createElement('span');
      caption.className = 'vr-caption';
      element.appendChild(caption);
    }
    if (kind === 1) {
      element.appendChild(document.createElement('span'));
    }
    VR.elements.set(index, element);
    var container = VR.container(parentIndex);
    // Later controls lie on top: an element goes before the first element
    // of a later control in its container.
    var later = null;
    VR.elements.forEach(function(other, otherIndex) {
      if (otherIndex > index && other.parentElement === container &&
          (later === null || otherIndex < later.index)) {
        later = {index: otherIndex, element: other};
      }
    });
    container.insertBefore(element, later ? later.element : null);
  },

  voidrift_page_place__deps: ['$VR'],
  voidrift_page_place: function(index, left, top, width, height) {
    var style = VR.elements.get(index).style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    var surface = VR.surfaces.get(index);
    if (surface) {
      surface.resized = true;
      VR.requestPaint();
    }
  },

  voidrift_page_show__deps: ['$VR'],
  voidrift_page_show: function(index, visible) {
    var element = VR.elements.get(index);
    element.hidden = !visible;
    if (!visible && element.contains(document.activeElement)) {
      document.activeElement.blur();
    }
    if (visible) {
      element.querySelectorAll('.vr-panel').forEach(VR.fitPanelFont);
      if (element.classList.contains('vr-panel')) {
        VR.fitPanelFont(element);
      }
    }
  },

  voidrift_page_set_caption__deps: ['$VR'],
  // A frame's or label's caption, a button's text or a text panel's lines.
  voidrift_page_set_caption: function(index, text) {
    var element = VR.elements.get(index);
    text = UTF8ToString(text);
    if (element.classList.contains('vr-frame')) {
      var caption = element.querySelector('.vr-caption');
      caption.textContent = text;
      caption.hidden = text === '';
    } else if (element.classList.contains('vr-label')) {
      element.firstChild.textContent = text;
    } else if (element.classList.contains('vr-panel')) {
      element.textContent = text.replace(/\r\n/g, '\n');
      VR.fitPanelFont(element);
    } else {
      element.textContent = text;
    }
  },

  voidrift_page_set_label_font__deps: ['$VR'],
  voidrift_page_set_label_font: function(index, pixels, bold, centred) {
    var element = VR.elements.get(index);
    element.style.fontSize = pixels + 'px';
    element.style.fontWeight = bold ? 'bold' : 'normal';
    element.classList.toggle('vr-centred', !!centred);
  },

  voidrift_page_set_box__deps: ['$VR'],
  voidrift_page_set_box: function(index, text, start, length) {
    var element = VR.elements.get(index);
    text = UTF8ToString(text);
    element.value = text;
    var from = VR.utf16Index(text, start);
    var to = from + VR.utf16Index(text.slice(from), length);
    element.setSelectionRange(from, to);
  },

  voidrift_page_set_slider__deps: ['$VR'],
  voidrift_page_set_slider: function(index, min, max, value) {
    var element = VR.elements.get(index);
    element.min = min;
    element.max = max;
    element.value = value;
  },

  voidrift_page_focus__deps: ['$VR'],
  voidrift_page_focus: function(index) {
    var element = VR.elements.get(index);
    if (element) {
      var start = element.selectionStart;
      var end = element.selectionEnd;
      element.focus({preventScroll: true});
      element.setSelectionRange(start, end);
    } else if (document.activeElement) {
      document.activeElement.blur();
    }
  },

  voidrift_page_draw__deps: ['$VR'],
  // Takes the lines (x1, y1, x2, y2 in pixels) and dots (x, y, 0xRRGGBB) of
  // container `index` (-1 the form); they are painted at the next display
  // frame.
  voidrift_page_draw: function(index, lines, lineCount, dots, dotCount) {
    var surface = VR.surface(index);
    surface.lines = HEAP32.slice(lines >> 2, (lines >> 2) + lineCount * 4);
    surface.dots = HEAP32.slice(dots >> 2, (dots >> 2) + dotCount * 3);
    surface.dirty = true;
    VR.requestPaint();
  },

  voidrift_page_show_message__deps: ['$VR', '$Asyncify'],
  // The game's message box: a modal dialog with OK. The handler that opened
  // it waits (Asyncify) until it is closed, as the desktop's does.
  voidrift_page_show_message: function(text) {
    text = UTF8ToString(text);
    return Asyncify.handleSleep(function(wakeUp) {
      var dialog = document.getElementById('vr-dialog');
      document.getElementById('vr-dialog-text').textContent = text;
      VR.busy = true;
      dialog.addEventListener('close', function() {
        VR.busy = false;
        wakeUp();
        setTimeout(VR.deliverKeyUpsWhileBusy);
      }, {once: true});
      dialog.showModal();
      document.getElementById('vr-dialog-ok').focus();
    });
  },

  voidrift_page_open_storage__deps: ['$VR', '$Asyncify'],
  // Waits for the player's working directory, kept in the browser's
  // storage, with its files. Returns 0, or 1 when the browser refuses the
  // storage: the directory then lasts as long as the page.
  voidrift_page_open_storage: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      VR.openStorage().then(function(failure) {
        VR.storageFailure = failure;
        wakeUp(failure ? 1 : 0);
      });
    });
  },

  voidrift_page_persist__deps: ['$VR'],
  voidrift_page_persist: function() {
    VR.persist();
  },

  voidrift_page_status__deps: ['$VR'],
  voidrift_page_status: function(text) {
    VR.status(UTF8ToString(text));
  },

  voidrift_page_keep_recording__deps: ['$VR'],
  // While a demo is written, what is written so far goes to storage every
  // second, so a closed tab loses at most a second of it; the bar offers it.
  voidrift_page_keep_recording: function(path) {
    path = UTF8ToString(path);
    var name = path.split('/').pop();
    VR.recordingPath = path;
    VR.recordingTimer = setInterval(VR.persist, 1000);
    var link = document.getElementById('vr-demo');
    link.hidden = false;
    link.addEventListener('click', function() { VR.download(path, name); });
  },

  voidrift_page_end__deps: ['$VR'],
  // The game has ended: the page says so and offers a new one, and the
  // demo when one was recorded.
  voidrift_page_end: function(note) {
    note = UTF8ToString(note);
    VR.keysOn = false;
    clearTimeout(VR.wakeTimer);
    clearInterval(VR.recordingTimer);
    VR.persist();
    document.getElementById('vr-area').hidden = true;
    var ended = document.getElementById('vr-ended');
    document.getElementById('vr-ended-note').textContent = note;
    if (VR.recordingPath) {
      var link = document.getElementById('vr-ended-demo');
      var path = VR.recordingPath;
      link.hidden = false;
      link.addEventListener('click', function() { VR.download(path, path.split('/').pop()); });
    }
    ended.hidden = false;
    document.title = 'Voidrift II';
  },
});
