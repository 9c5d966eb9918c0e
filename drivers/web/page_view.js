// What the page shows of the form: an element for each control the game has
// shown, and a canvas under each container for its lines and dots. The C++
// side (control_elements.cpp, line_surface.cpp) says what changed; this file
// only lays it out and paints it.

mergeInto(LibraryManager.library, {
  $PageView__deps: ['$VR', '$PageInput', '$PageFacts'],
  $PageView: {
    // The game's client area in CSS pixels: the form's design size, which
    // the demo being replayed may change.
    areaWidth: 0,
    areaHeight: 0,
    scale: 1,
    // Elements, and canvases, by control index; -1 is the form itself.
    elements: null,
    surfaces: null,
    pendingPaint: false,
    firstFrameAt: null,
    // The class of each kind of element, which the page's style sheet
    // draws.
    classes: null,
    // The labels whose boxes are left out over other labels, by index: the
    // indices of those labels (voidrift_page_see_through).
    seeingThrough: null,

    init: function() {
      PageView.areaWidth = PageFacts.designWidth;
      PageView.areaHeight = PageFacts.designHeight;
      PageView.elements = new Map();
      PageView.surfaces = new Map();
      PageView.seeingThrough = new Map();
      var kind = PageFacts.kind;
      PageView.classes = new Map([
        [kind.frame, 'vr-frame'], [kind.label, 'vr-label'], [kind.button, 'vr-button'],
        [kind.nameBox, 'vr-box'], [kind.textPanel, 'vr-panel'], [kind.slider, 'vr-slider'],
      ]);
    },

    // The game's element at the area's size, unscaled: at the form's design
    // size from the start, before the game is there to fit it.
    sizeGame: function() {
      var game = PageView.game();
      game.style.width = PageView.areaWidth + 'px';
      game.style.height = PageView.areaHeight + 'px';
    },

    game: function() {
      return document.getElementById('vr-game');
    },

    container: function(parentIndex) {
      return parentIndex < 0 ? PageView.game() : PageView.elements.get(parentIndex);
    },

    // A canvas covering its container, under the container's other parts.
    // The form's lies under the form's element rather than in it, out of
    // the scaling the element takes: the browser would resample it there,
    // and its lines would blur at a scale of fractions.
    surface: function(index) {
      var surface = PageView.surfaces.get(index);
      if (!surface) {
        var canvas = document.createElement('canvas');
        canvas.className = 'vr-lines';
        var container = index < 0 ? PageView.game().parentElement : PageView.container(index);
        container.insertBefore(canvas, container.firstChild);
        surface = {canvas: canvas, context: canvas.getContext('2d', {alpha: false}),
                   lines: new Int32Array(0), dots: new Int32Array(0),
                   dirty: true, resized: true, unscaled: index < 0, origin: {x: 0, y: 0},
                   corner: {x: 0, y: 0}};
        PageView.surfaces.set(index, surface);
      }
      return surface;
    },

    // Where a container lies in the field, in field pixels.
    fieldOrigin: function(container) {
      var x = 0;
      var y = 0;
      for (var at = container; at && at !== PageView.game(); at = at.offsetParent) {
        x += at.offsetLeft;
        y += at.offsetTop;
      }
      return {x: x, y: y};
    },

    // The canvas has a pixel for each pixel of the screen under it, on the
    // screen's own grid: the field pixel at x lies on the screen's pixel
    // Math.round(x * ratio) whichever canvas draws it. A frame's canvas
    // lies in the field's element, among the controls it must stay under,
    // and takes the element's scaling: sized so that it comes out at its
    // own pixels, it is also moved by the fraction of a screen pixel that
    // puts its corner on the grid, where the frame's own corner falls
    // between pixels (at most scales below one, and at fractional screen
    // ratios); the browser would resample it there, and its lines blur.
    fitCanvas: function(surface, screenRatio, ratio) {
      var canvas = surface.canvas;
      var container = canvas.parentElement;
      var origin = surface.unscaled ? {x: 0, y: 0} : PageView.fieldOrigin(container);
      var width = surface.unscaled ? PageView.areaWidth : container.clientWidth;
      var height = surface.unscaled ? PageView.areaHeight : container.clientHeight;
      var corner = {x: Math.round(origin.x * ratio), y: Math.round(origin.y * ratio)};
      canvas.width = Math.max(1, Math.round((origin.x + width) * ratio) - corner.x);
      canvas.height = Math.max(1, Math.round((origin.y + height) * ratio) - corner.y);
      var cssRatio = surface.unscaled ? screenRatio : ratio;
      canvas.style.width = canvas.width / cssRatio + 'px';
      canvas.style.height = canvas.height / cssRatio + 'px';
      if (!surface.unscaled) {
        canvas.style.transform = 'translate(' + (corner.x / ratio - origin.x) + 'px, ' +
                                 (corner.y / ratio - origin.y) + 'px)';
      }
      surface.origin = origin;
      surface.corner = corner;
    },

    // The first picture is painted as soon as the task that made it is
    // over, so that the browser's first frame shows it: an animation frame
    // asked for while the page loads comes a frame later. The rest are
    // painted at the next display frame.
    requestPaint: function() {
      if (!PageView.pendingPaint) {
        PageView.pendingPaint = true;
        if (PageView.firstFrameAt === null) {
          queueMicrotask(PageView.animationFrame);
        } else {
          requestAnimationFrame(PageView.animationFrame);
        }
      }
    },

    // Once per display frame while the picture changes: a wake-up that has
    // come due is served first, so the frame shows the latest tick.
    animationFrame: function() {
      PageView.pendingPaint = false;
      VR.wakeIfDue();
      PageView.surfaces.forEach(PageView.paint);
    },

    paint: function(surface) {
      if (!surface.dirty && !surface.resized) {
        return;
      }
      var canvas = surface.canvas;
      var screenRatio = window.devicePixelRatio || 1;
      var ratio = screenRatio * PageView.scale;
      if (surface.resized) {
        PageView.fitCanvas(surface, screenRatio, ratio);
        surface.resized = false;
      }
      // Lines one screen pixel thin on the pixels' centres, at any scale, as
      // the desktop draws them at its own size.
      var origin = surface.origin;
      var corner = surface.corner;
      var atX = function(x) { return Math.round((origin.x + x) * ratio) - corner.x; };
      var atY = function(y) { return Math.round((origin.y + y) * ratio) - corner.y; };
      var context = surface.context;
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      var lines = surface.lines;
      if (lines.length > 0) {
        context.strokeStyle = '#fff';
        context.lineWidth = 1;
        context.lineCap = 'square';
        context.beginPath();
        for (var i = 0; i < lines.length; i += 4) {
          context.moveTo(atX(lines[i]) + 0.5, atY(lines[i + 1]) + 0.5);
          context.lineTo(atX(lines[i + 2]) + 0.5, atY(lines[i + 3]) + 0.5);
        }
        context.stroke();
      }
      // A dot is three pixels of the field across, scaled as the field is.
      var dotSize = Math.max(1, Math.round(3 * ratio));
      var dots = surface.dots;
      for (var j = 0; j < dots.length; j += 3) {
        var colour = dots[j + 2];
        context.fillStyle = 'rgb(' + ((colour >> 16) & 255) + ',' + ((colour >> 8) & 255) + ',' +
                            (colour & 255) + ')';
        context.fillRect(atX(dots[j] - 1), atY(dots[j + 1] - 1), dotSize, dotSize);
      }
      surface.dirty = false;
      if (PageView.firstFrameAt === null) {
        PageView.firstFrameAt = performance.now();
      }
    },

    // `count` numbers of the module's memory at `pointer`, copied into the
    // array that `kept` views when it has room: the module reuses its memory
    // at the next tick, and a new array a tick is garbage for the collector
    // 64 times a second.
    keep: function(kept, pointer, count) {
      var store = new Int32Array(kept.buffer);
      if (store.length < count) {
        store = new Int32Array(Math.max(count, 2 * store.length));
      }
      store.set(HEAP32.subarray(pointer >> 2, (pointer >> 2) + count));
      return store.subarray(0, count);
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

    // Where a label's element and its text's box lie in its container.
    labelBoxes: function(label) {
      var boxes = [[label.offsetLeft, label.offsetTop, label.offsetWidth, label.offsetHeight]];
      var text = label.firstChild;
      boxes.push([label.offsetLeft + text.offsetLeft, label.offsetTop + text.offsetTop,
                  text.offsetWidth, text.offsetHeight]);
      return boxes;
    },

    // A clip path of the box at `left`, `top` (in the container), `width`
    // by `height`, less the holes, as the cells of a grid drawn through
    // every edge: those no hole holds. Null when no hole meets the box.
    clipOut: function(left, top, width, height, holes) {
      var xs = [0, width];
      var ys = [0, height];
      var inside = [];
      holes.forEach(function(hole) {
        var x0 = Math.max(0, hole[0] - left), x1 = Math.min(width, hole[0] + hole[2] - left);
        var y0 = Math.max(0, hole[1] - top), y1 = Math.min(height, hole[1] + hole[3] - top);
        if (x0 < x1 && y0 < y1) {
          inside.push([x0, y0, x1, y1]);
          xs.push(x0, x1);
          ys.push(y0, y1);
        }
      });
      if (inside.length === 0) {
        return null;
      }
      var sorted = function(values) {
        return values.sort(function(a, b) { return a - b; })
            .filter(function(value, at, all) { return at === 0 || value !== all[at - 1]; });
      };
      xs = sorted(xs);
      ys = sorted(ys);
      var path = '';
      for (var j = 0; j + 1 < ys.length; j++) {
        for (var i = 0; i + 1 < xs.length; i++) {
          var x = (xs[i] + xs[i + 1]) / 2, y = (ys[j] + ys[j + 1]) / 2;
          var holed = inside.some(function(hole) {
            return hole[0] < x && x < hole[2] && hole[1] < y && y < hole[3];
          });
          if (!holed) {
            path += 'M' + xs[i] + ' ' + ys[j] + 'H' + xs[i + 1] + 'V' + ys[j + 1] + 'H' + xs[i] + 'Z';
          }
        }
      }
      return 'path("' + (path || 'M0 0Z') + '")';
    },

    // The box of each label that lets others through, left out where they
    // are drawn: its element's part and its text's (the page's style sheet
    // draws both under the text). Run whenever a label may have moved, shown,
    // hidden or changed its text.
    fitSeeThrough: function() {
      PageView.seeingThrough.forEach(function(under, index) {
        var label = PageView.elements.get(index);
        var holes = [];
        under.forEach(function(underIndex) {
          var other = PageView.elements.get(underIndex);
          if (other && !other.hidden) {
            holes = holes.concat(PageView.labelBoxes(other));
          }
        });
        var boxes = PageView.labelBoxes(label);
        var clips = boxes.map(function(box) {
          return holes.length === 0 ? null : PageView.clipOut(box[0], box[1], box[2], box[3], holes);
        });
        [['--vr-box-clip', clips[0]], ['--vr-text-clip', clips[1]]].forEach(function(clip) {
          if (clip[1] === null) {
            label.style.removeProperty(clip[0]);
          } else {
            label.style.setProperty(clip[0], clip[1]);
          }
        });
      });
    },

    labelChanged: function(element) {
      if (PageView.seeingThrough.size > 0 && element.classList.contains('vr-label')) {
        PageView.fitSeeThrough();
      }
    },

    // The element of a kind, bare: the input watches it (PageInput.watch).
    make: function(kind) {
      var kinds = PageFacts.kind;
      var element;
      if (kind === kinds.button) {
        element = document.createElement('button');
      } else if (kind === kinds.nameBox) {
        element = document.createElement('input');
        element.type = 'text';
        element.spellcheck = false;
        element.autocomplete = 'off';
      } else if (kind === kinds.slider) {
        element = document.createElement('input');
        element.type = 'range';
      } else {
        element = document.createElement('div');
      }
      if (kind === kinds.frame) {
        var caption = document.createElement('span');
        caption.className = 'vr-caption';
        element.appendChild(caption);
      }
      if (kind === kinds.label) {
        element.appendChild(document.createElement('span'));
      }
      return element;
    },
  },

  voidrift_page_set_area__deps: ['$PageView', '$PageLayout'],
  voidrift_page_set_area: function(width, height) {
    if (width !== PageView.areaWidth || height !== PageView.areaHeight) {
      PageView.areaWidth = width;
      PageView.areaHeight = height;
      PageLayout.fit();
    }
  },

  voidrift_page_create__deps: ['$PageView', '$PageInput'],
  voidrift_page_create: function(index, kind, parentIndex, border) {
    var element = PageView.make(kind);
    PageInput.watch(element, kind, index);
    element.className = PageView.classes.get(kind) + (border ? ' vr-border' : '');
    PageView.elements.set(index, element);
    var container = PageView.container(parentIndex);
    // Later controls lie on top: an element goes before the first element
    // of a later control in its container.
    var later = null;
    PageView.elements.forEach(function(other, otherIndex) {
      if (otherIndex > index && other.parentElement === container &&
          (later === null || otherIndex < later.index)) {
        later = {index: otherIndex, element: other};
      }
    });
    container.insertBefore(element, later ? later.element : null);
  },

  voidrift_page_place__deps: ['$PageView'],
  voidrift_page_place: function(index, left, top, width, height) {
    var style = PageView.elements.get(index).style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    PageView.labelChanged(PageView.elements.get(index));
    var surface = PageView.surfaces.get(index);
    if (surface) {
      surface.resized = true;
      PageView.requestPaint();
    }
  },

  voidrift_page_show__deps: ['$PageView', '$PageTouch'],
  voidrift_page_show: function(index, visible) {
    var element = PageView.elements.get(index);
    element.hidden = !visible;
    if (!visible && element.contains(document.activeElement)) {
      document.activeElement.blur();
    }
    PageTouch.refreshStart();
    PageView.labelChanged(element);
    if (visible) {
      element.querySelectorAll('.vr-panel').forEach(PageView.fitPanelFont);
      if (element.classList.contains('vr-panel')) {
        PageView.fitPanelFont(element);
      }
    }
  },

  voidrift_page_set_caption__deps: ['$PageView'],
  // A frame's or label's caption, a button's text or a text panel's lines.
  voidrift_page_set_caption: function(index, text) {
    var element = PageView.elements.get(index);
    text = UTF8ToString(text);
    if (element.classList.contains('vr-frame')) {
      var caption = element.querySelector('.vr-caption');
      caption.textContent = text;
      caption.hidden = text === '';
    } else if (element.classList.contains('vr-label')) {
      element.firstChild.textContent = text;
      PageView.labelChanged(element);
    } else if (element.classList.contains('vr-panel')) {
      element.textContent = text.replace(/\r\n/g, '\n');
      PageView.fitPanelFont(element);
    } else {
      element.textContent = text;
    }
  },

  voidrift_page_set_label_font__deps: ['$PageView'],
  voidrift_page_set_label_font: function(index, pixels, bold, centred) {
    var element = PageView.elements.get(index);
    element.style.fontSize = pixels + 'px';
    element.style.fontWeight = bold ? 'bold' : 'normal';
    element.classList.toggle('vr-centred', !!centred);
    PageView.labelChanged(element);
  },

  voidrift_page_see_through__deps: ['$PageView'],
  voidrift_page_see_through: function(index, under, count) {
    var indices = Array.from(HEAP32.subarray(under >> 2, (under >> 2) + count));
    if (indices.length > 0) {
      PageView.seeingThrough.set(index, indices);
    } else {
      PageView.seeingThrough.delete(index);
    }
    PageView.fitSeeThrough();
    if (indices.length === 0) {
      var style = PageView.elements.get(index).style;
      style.removeProperty('--vr-box-clip');
      style.removeProperty('--vr-text-clip');
    }
  },

  voidrift_page_set_slider__deps: ['$PageView'],
  voidrift_page_set_slider: function(index, min, max, value) {
    var element = PageView.elements.get(index);
    element.min = min;
    element.max = max;
    element.value = value;
  },

  voidrift_page_draw__deps: ['$PageView'],
  // Takes the lines (x1, y1, x2, y2 in pixels) and dots (x, y, 0xRRGGBB) of
  // container `index` (-1 the form); they are painted at the next display
  // frame.
  voidrift_page_draw: function(index, lines, lineCount, dots, dotCount) {
    var surface = PageView.surface(index);
    surface.lines = PageView.keep(surface.lines, lines, lineCount * 4);
    surface.dots = PageView.keep(surface.dots, dots, dotCount * 3);
    surface.dirty = true;
    PageView.requestPaint();
  },
});
