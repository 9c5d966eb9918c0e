// Where the page puts the field: scaled to what the window leaves beside the
// touch controls (in landscape) or above them (in portrait) and above the
// bar, keeping its shape. The field itself never changes: the game sees the
// form's own size, whatever the scale. And the full-screen button.
//
// The room is measured again whenever it may have changed, and the page
// says whether the field is fitted to the room it has now (fitted): a
// window sized anew by a phone's emulation or a turn arrives as a resize
// after the page has started, and a bar that wraps onto another line once
// the speaker button or a status shows takes height from the field.

mergeInto(LibraryManager.library, {
  $PageLayout__deps: ['$PageView', '$PageTouch'],
  $PageLayout: {
    // Room left around the field, in CSS pixels.
    margin: 8,
    // The room the field was last fitted to.
    fittedRoom: null,

    portrait: function() {
      return window.innerHeight > window.innerWidth;
    },

    // The width and height the field may take.
    room: function() {
      var bar = document.getElementById('vr-bar');
      var stage = document.getElementById('vr-stage');
      var gap = stage ? parseFloat(getComputedStyle(stage).rowGap) || 0 : 0;
      var width = window.innerWidth - PageLayout.margin;
      var height = window.innerHeight - (bar ? bar.offsetHeight : 0) - PageLayout.margin;
      var portrait = PageLayout.portrait();
      if (PageTouch.shown) {
        var steer = document.getElementById('vr-steer');
        var act = document.getElementById('vr-act');
        if (portrait) {
          height -= Math.max(steer.offsetHeight, act.offsetHeight) + gap;
        } else {
          width -= steer.offsetWidth + act.offsetWidth + 2 * gap;
        }
      }
      return {width: width, height: height};
    },

    // The scale that fits the field in the room. Down, any scale; up, whole
    // times only, so that a pixel of the field is a whole square of the
    // screen's and the controls' text and edges stay as sharp as at their
    // own size (the lines are drawn a device pixel thin at any scale).
    scaleFor: function(room) {
      var scale = Math.min(room.width / PageView.areaWidth, room.height / PageView.areaHeight);
      // A window too small for anything still shows a speck of the field.
      return scale >= 1 ? Math.floor(scale) : Math.max(scale, 1 / 16);
    },

    fit: function() {
      var game = PageView.game();
      var area = game.parentElement;
      document.body.classList.toggle('vr-portrait', PageLayout.portrait());
      var room = PageLayout.room();
      var scale = PageLayout.scaleFor(room);
      var ratio = window.devicePixelRatio || 1;
      PageView.scale = scale;
      PageView.sizeGame();
      // The area covers whole device pixels (the browser puts it on
      // whole ones): the form's canvas in it has the screen's pixels.
      area.style.width = Math.round(PageView.areaWidth * scale * ratio) / ratio + 'px';
      area.style.height = Math.round(PageView.areaHeight * scale * ratio) / ratio + 'px';
      game.style.transform = scale !== 1 ? 'scale(' + scale + ')' : '';
      PageView.surfaces.forEach(function(surface) { surface.resized = true; });
      PageView.requestPaint();
      PageLayout.fittedRoom = room;
    },

    fitted: function() {
      var room = PageLayout.room();
      var fitted = PageLayout.fittedRoom;
      return fitted !== null && fitted.width === room.width && fitted.height === room.height;
    },

    showFullScreenButton: function() {
      var button = document.getElementById('vr-full-screen');
      if (!button || !document.fullscreenEnabled) {
        return;
      }
      var caption = function() {
        button.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
      };
      button.addEventListener('click', function() {
        var done = document.fullscreenElement ? document.exitFullscreen()
                                              : document.documentElement.requestFullscreen();
        // Refused (not from a click the browser counts, or by a policy):
        // the page stays as it is.
        done.catch(function() {});
      });
      document.addEventListener('fullscreenchange', caption);
      caption();
      button.hidden = false;
    },

    // The field fitted now and whenever the window changes (a resize, a
    // turn of the phone, full screen entered or left) or what shares it
    // with the field does (the bar, the touch controls).
    bind: function() {
      window.addEventListener('resize', PageLayout.fit);
      if (typeof ResizeObserver === 'function') {
        var around = new ResizeObserver(function() {
          if (!PageLayout.fitted()) {
            PageLayout.fit();
          }
        });
        ['vr-bar', 'vr-steer', 'vr-act'].forEach(function(id) {
          var element = document.getElementById(id);
          if (element) {
            around.observe(element);
          }
        });
      }
      PageLayout.showFullScreenButton();
      PageLayout.fit();
    },
  },
});
