// What the player does on the page, handed to the game: keys, the keys the
// touch controls and gamepads press (page_touch.js, page_gamepad.js), the
// focus leaving the page, and clicks, typing and slider moves on the
// controls' elements; and where the player types, the focus and the name
// box's text, as the game sets them. While a handler of the game waits
// (VR.busy) the game cannot be called: what the player does then is kept,
// all of it and in order, and handed over once the game can take it, for
// the game to deal with as input that came while its handler waited.

mergeInto(LibraryManager.library, {
  $PageInput__deps: ['$VR', '$PageFacts', '$PageFocus', '$PageTouch', 'malloc', 'free'],
  $PageInput: {
    keysOn: false,
    // What the player did that the game could not take yet: each a call of
    // the game's hooks, and whether it came while a handler waited.
    kept: [],
    // The form's key codes the touch controls and gamepads hold down, each
    // with the set of what holds it ('touch 3', 'pad 0'): two fingers, or a
    // finger and a pad, on one key are one key to the game, down at the
    // first and up at the last.
    heldBy: null,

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

    // Calls the game's hooks (`call`) now, or keeps the call for later while
    // a handler waits or something kept is still to be handed over.
    send: function(call) {
      if (VR.busy || PageInput.kept.length > 0) {
        PageInput.kept.push({call: call, waited: VR.busy});
      } else {
        call();
      }
    },

    // Hands the game what was kept, in order, until a handler waits again:
    // what came while a handler waited goes through the game's hook for it
    // (voidrift_page_hand_over_kept takes it from there).
    handOver: function() {
      while (PageInput.kept.length > 0 && !VR.busy) {
        if (PageInput.kept[0].waited) {
          _voidrift_hand_over_kept();
        } else {
          PageInput.kept.shift().call();
        }
      }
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

    // The form's key code of a key the browser names by its own code
    // (KeyboardEvent.keyCode): Enter, Esc, Space, the arrows, letters and
    // digits, keypad digits counting as digits; every other key is none.
    formKey: function(event) {
      var key = PageFacts.key;
      var code = event.keyCode;
      switch (code) {
        case 13: return key.enter;
        case 27: return key.escape;
        case 32: return key.space;
        case 37: return key.left;
        case 38: return key.up;
        case 39: return key.right;
        case 40: return key.down;
      }
      if (code >= 65 && code <= 90) {
        return key.a + (code - 65);
      }
      if (code >= 48 && code <= 57) {
        return key.zero + (code - 48);
      }
      if (code >= 96 && code <= 105) {
        return key.zero + (code - 96);
      }
      return key.none;
    },

    shiftState: function(event) {
      var shift = PageFacts.shift;
      return (event.shiftKey ? shift.shift : 0) | (event.ctrlKey ? shift.ctrl : 0) |
             (event.altKey ? shift.alt : 0);
    },

    // The keys that would scroll the page.
    scrolls: function(code) {
      var key = PageFacts.key;
      return code === key.space || code === key.left || code === key.up ||
             code === key.right || code === key.down;
    },

    typedIntoBox: function(event) {
      var target = event.target;
      return target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA');
    },

    onKey: function(event) {
      if (!PageInput.keysOn || event.target.closest('#vr-bar, #vr-ended')) {
        return;
      }
      var down = event.type === 'keydown' ? 1 : 0;
      var code = PageInput.formKey(event);
      var shift = PageInput.shiftState(event);
      // Only the keys that would scroll the page lose their default, and
      // never in the name box, where Space types a blank and the arrows
      // move the cursor; nor while a dialog has the keys.
      if (!VR.busy && PageInput.scrolls(code) && !PageInput.typedIntoBox(event) &&
          !PageFocus.clicksFocusedButton(event, code)) {
        event.preventDefault();
      }
      PageInput.send(function() { _voidrift_key(down, code, shift); });
    },

    // A key of the form's (PageFacts.key) pressed or let go by `holder`, a
    // finger or a pad: it reaches the game by the keyboard's own path, so
    // a demo records it as a key and any driver replays it.
    press: function(holder, code) {
      var holders = PageInput.heldBy.get(code);
      if (!holders) {
        holders = new Set();
        PageInput.heldBy.set(code, holders);
      }
      if (holders.has(holder)) {
        return;
      }
      holders.add(holder);
      if (holders.size === 1 && PageInput.keysOn) {
        PageInput.send(function() { _voidrift_key(1, code, 0); });
      }
    },

    release: function(holder, code) {
      var holders = PageInput.heldBy.get(code);
      if (!holders || !holders.delete(holder) || holders.size > 0) {
        return;
      }
      PageInput.heldBy.delete(code);
      if (PageInput.keysOn) {
        PageInput.send(function() { _voidrift_key(0, code, 0); });
      }
    },

    // Every key `holder` holds comes up: a pad unplugged.
    releaseAll: function(holder) {
      Array.from(PageInput.heldBy.keys()).forEach(function(code) {
        PageInput.release(holder, code);
      });
    },

    // The button beside the name box, "That's my name!", while it shows.
    nameButton: function() {
      var box = document.querySelector('#vr-game .vr-box');
      var button = box && box.parentElement.querySelector('.vr-button');
      return button && button.offsetParent !== null ? button : null;
    },

    // What the touch controls' "Start" and a pad's Start do until play
    // starts: click "That's my name!", as a mouse would. Says whether it
    // showed to be clicked.
    confirmName: function() {
      var button = PageInput.nameButton();
      if (button) {
        button.click();
      }
      return button !== null;
    },

    onFocusLost: function() {
      if (!PageInput.keysOn) {
        return;
      }
      // The game lets go of every key held, the touch controls' and the
      // pads' too; a finger or button still down presses again only anew.
      PageInput.heldBy.clear();
      PageInput.send(function() { _voidrift_focus_lost(); });
    },

    // What the player does to the element of control `index` reaches the
    // game: a button's clicks, a name box's typing, a slider's moves.
    watch: function(element, kind, index) {
      var kinds = PageFacts.kind;
      if (kind === kinds.button) {
        PageFocus.takeTabOnly(element);
        element.addEventListener('click', function() {
          PageInput.send(function() { _voidrift_click(index); });
        });
      } else if (kind === kinds.nameBox) {
        var report = function() {
          var text = element.value;
          var start = PageInput.utf8Length(text.slice(0, element.selectionStart));
          var length =
              PageInput.utf8Length(text.slice(element.selectionStart, element.selectionEnd));
          return [text, start, length];
        };
        element.addEventListener('input', function() {
          var edit = report();
          PageInput.send(function() {
            PageInput.withText(edit[0], function(text) {
              _voidrift_edit(index, text, edit[1], edit[2]);
            });
          });
        });
        var select = function() {
          var edit = report();
          PageInput.send(function() { _voidrift_select(index, edit[1], edit[2]); });
        };
        ['select', 'keyup', 'mouseup', 'focus'].forEach(function(event) {
          element.addEventListener(event, select);
        });
      } else if (kind === kinds.slider) {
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
          var value = Number(element.value);
          PageInput.send(function() { _voidrift_slider(index, value); });
        });
      }
    },

    // The keys, the touch controls and the focus reach the game from now
    // on; the pads once the first picture is shown (VR.shown).
    bind: function() {
      PageInput.heldBy = new Map();
      PageTouch.bind();
      document.addEventListener('keydown', PageInput.onKey, true);
      document.addEventListener('keyup', PageInput.onKey, true);
      window.addEventListener('blur', PageInput.onFocusLost);
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') {
          PageInput.onFocusLost();
        }
      });
      // The bar's buttons give the focus back, so the game's keys never
      // press them.
      document.querySelectorAll('#vr-bar button, #vr-bar label').forEach(function(button) {
        button.addEventListener('mouseup', function() { button.blur(); });
      });
    },
  },

  // The game takes what came while its handler waited
  // (voidrift_hand_over_kept): the kept calls up to the first that came
  // after the wait.
  voidrift_page_hand_over_kept__deps: ['$PageInput'],
  voidrift_page_hand_over_kept: function() {
    var kept = PageInput.kept;
    while (kept.length > 0 && kept[0].waited) {
      kept.shift().call();
    }
  },

  // The game's text and selection (in bytes of UTF-8) in a name box.
  voidrift_page_set_box__deps: ['$PageView', '$PageInput'],
  voidrift_page_set_box: function(index, text, start, length) {
    var element = PageView.elements.get(index);
    text = UTF8ToString(text);
    element.value = text;
    var from = PageInput.utf16Index(text, start);
    var to = from + PageInput.utf16Index(text.slice(from), length);
    element.setSelectionRange(from, to);
  },

  voidrift_page_focus__deps: ['$PageView'],
  voidrift_page_focus: function(index) {
    var element = PageView.elements.get(index);
    if (element) {
      var start = element.selectionStart;
      var end = element.selectionEnd;
      element.focus({preventScroll: true});
      element.setSelectionRange(start, end);
    } else if (document.activeElement) {
      document.activeElement.blur();
    }
  },
});
