// Gamepads in the browser's standard mapping, read once per animation frame
// while one is connected: each button or stick direction held is the
// game's key it stands for, pressed and let go through the page's keys
// (PageInput.press, PageInput.release), so demos record it as a key. A pad
// unplugged lets go of every key it held. Start confirms the name, as the
// touch controls' "Start" does, until play starts.

mergeInto(LibraryManager.library, {
  $PageGamepad__deps: ['$PageInput', '$PageFacts'],
  $PageGamepad: {
    // The standard mapping's buttons, and the keys they press.
    buttons: [
      [0, 'space'],    // bottom face button: fire
      [1, 'enter'],    // right face button: hyperspace
      [9, 'escape'],   // Start: the options menu, in play
      [12, 'up'],      // d-pad
      [13, 'down'],
      [14, 'left'],
      [15, 'right'],
    ],
    // Start, which a pad player presses to begin a game, as the touch
    // controls' START; the bottom face button stays fire throughout.
    startButton: 9,
    // How far the left stick goes over before it counts as a direction: past
    // the drift of a stick at rest.
    stickThreshold: 0.5,
    // The key codes each pad holds, by the pad's index.
    held: null,
    // The pads whose Start, held, has confirmed the name: it opens the
    // options menu only once let go and pressed again.
    confirming: null,
    polling: false,

    holder: function(index) {
      return 'pad ' + index;
    },

    isDown: function(button) {
      return !!button && (button.pressed || button.value > PageGamepad.stickThreshold);
    },

    // The key codes the pad's buttons and left stick hold down now.
    wanted: function(pad) {
      var key = PageFacts.key;
      var codes = new Set();
      PageGamepad.buttons.forEach(function(entry) {
        if (PageGamepad.isDown(pad.buttons[entry[0]])) {
          codes.add(key[entry[1]]);
        }
      });
      var x = pad.axes[0] || 0;
      var y = pad.axes[1] || 0;
      var over = PageGamepad.stickThreshold;
      if (x < -over) codes.add(key.left);
      if (x > over) codes.add(key.right);
      if (y < -over) codes.add(key.up);
      if (y > over) codes.add(key.down);
      return codes;
    },

    // Start pressed while the name waits clicks "That's my name!" once, and
    // stands for no key until it is let go.
    confirmName: function(index, pad, wanted) {
      if (!PageGamepad.isDown(pad && pad.buttons[PageGamepad.startButton])) {
        PageGamepad.confirming.delete(index);
        return;
      }
      if (!PageGamepad.confirming.has(index) && PageInput.confirmName()) {
        PageGamepad.confirming.add(index);
      }
      if (PageGamepad.confirming.has(index)) {
        wanted.delete(PageFacts.key.escape);
      }
    },

    // Each change since the last frame becomes a key-down or a key-up; a
    // key still wanted is pressed again, as the page may have let it go
    // when it lost the focus.
    read: function(index, pad) {
      var plugged = pad && pad.connected !== false ? pad : null;
      var wanted = plugged ? PageGamepad.wanted(plugged) : new Set();
      PageGamepad.confirmName(index, plugged, wanted);
      var held = PageGamepad.held.get(index) || new Set();
      var holder = PageGamepad.holder(index);
      held.forEach(function(code) {
        if (!wanted.has(code)) {
          PageInput.release(holder, code);
        }
      });
      wanted.forEach(function(code) { PageInput.press(holder, code); });
      if (wanted.size > 0) {
        PageGamepad.held.set(index, wanted);
      } else {
        PageGamepad.held.delete(index);
      }
    },

    pads: function() {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      return Array.from(pads || []);
    },

    poll: function() {
      var pads = PageGamepad.pads();
      var seen = new Set();
      pads.forEach(function(pad, index) {
        if (pad) {
          seen.add(index);
          PageGamepad.read(index, pad);
        }
      });
      // A pad gone from the list is unplugged.
      PageGamepad.held.forEach(function(codes, index) {
        if (!seen.has(index)) {
          PageGamepad.read(index, null);
        }
      });
      PageGamepad.polling = seen.size > 0;
      if (PageGamepad.polling) {
        requestAnimationFrame(PageGamepad.poll);
      }
    },

    startPolling: function() {
      if (!PageGamepad.polling) {
        PageGamepad.polling = true;
        requestAnimationFrame(PageGamepad.poll);
      }
    },

    onDisconnected: function(event) {
      var pad = event.gamepad;
      if (pad) {
        PageGamepad.read(pad.index, null);
      }
    },

    bind: function() {
      PageGamepad.held = new Map();
      PageGamepad.confirming = new Set();
      window.addEventListener('gamepadconnected', PageGamepad.startPolling);
      window.addEventListener('gamepaddisconnected', PageGamepad.onDisconnected);
      // A pad the browser already knows of before the page listened.
      if (PageGamepad.pads().some(function(pad) { return pad; })) {
        PageGamepad.startPolling();
      }
    },
  },
});
