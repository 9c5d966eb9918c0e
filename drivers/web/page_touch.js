// The touch controls beside the field (page.html's #vr-steer and #vr-act):
// each presses the game's key it is named for while a finger is on it, and
// "Start" clicks the button beside the name box until play starts. They
// show on a device whose main pointer is coarse, or at the first touch.
//
// Fingers are followed by their pointer ids: a finger that slides off a
// control lets its key go, and one that slides onto another presses that
// one, so a thumb rocks between "Turn left" and "Turn right" as on a pad.

mergeInto(LibraryManager.library, {
  $PageTouch__deps: ['$PageInput', '$PageFacts', '$PageLayout'],
  $PageTouch: {
    shown: false,
    // The control each finger is on, by pointer id.
    fingers: null,

    pads: function() {
      return document.querySelectorAll('.vr-touch-pad');
    },

    // The control of a key under the point, or null.
    controlAt: function(x, y) {
      var element = document.elementFromPoint(x, y);
      var control = element && element.closest('.vr-touch-pad button[data-key]');
      return control || null;
    },

    holder: function(event) {
      return 'touch ' + event.pointerId;
    },

    hold: function(event, control) {
      var held = PageTouch.fingers.get(event.pointerId) || null;
      if (held === control) {
        return;
      }
      var holder = PageTouch.holder(event);
      if (held) {
        PageInput.release(holder, PageFacts.key[held.dataset.key]);
        held.classList.remove('vr-held');
        PageTouch.fingers.delete(event.pointerId);
      }
      if (control) {
        PageTouch.fingers.set(event.pointerId, control);
        control.classList.add('vr-held');
        PageInput.press(holder, PageFacts.key[control.dataset.key]);
      }
    },

    onDown: function(event) {
      var control = event.target.closest('button[data-key]');
      if (!control) {
        return;
      }
      // No focus, no text selection, no emulated mouse: the finger is a key.
      event.preventDefault();
      PageTouch.hold(event, control);
    },

    onMove: function(event) {
      if (PageTouch.fingers.has(event.pointerId)) {
        PageTouch.hold(event, PageTouch.controlAt(event.clientX, event.clientY));
      }
    },

    // A finger lifted or cancelled (the browser took it for a gesture, a
    // call came in) lets its key go.
    onUp: function(event) {
      PageTouch.hold(event, null);
    },

    // The game has shown or hidden a control: "Start" shows while there is
    // a name to confirm.
    refreshStart: function() {
      if (PageTouch.shown) {
        document.getElementById('vr-touch-start').hidden = PageInput.nameButton() === null;
      }
    },

    show: function() {
      if (PageTouch.shown) {
        return;
      }
      PageTouch.shown = true;
      PageTouch.pads().forEach(function(pad) { pad.hidden = false; });
      PageTouch.refreshStart();
      PageLayout.fit();
    },

    bind: function() {
      PageTouch.fingers = new Map();
      var start = document.getElementById('vr-touch-start');
      if (!start) {
        return;
      }
      PageTouch.pads().forEach(function(pad) {
        pad.addEventListener('pointerdown', PageTouch.onDown);
        // No long-press menu on a control.
        pad.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      });
      document.addEventListener('pointermove', PageTouch.onMove);
      document.addEventListener('pointerup', PageTouch.onUp);
      document.addEventListener('pointercancel', PageTouch.onUp);
      start.addEventListener('pointerdown', function(event) { event.preventDefault(); });
      start.addEventListener('click', PageInput.confirmName);
      if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
        PageTouch.show();
      } else {
        var firstTouch = function(event) {
          if (event.pointerType === 'touch') {
            document.removeEventListener('pointerdown', firstTouch, true);
            PageTouch.show();
          }
        };
        document.addEventListener('pointerdown', firstTouch, true);
      }
    },
  },
});
