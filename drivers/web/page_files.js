// The player's files as the page's bar offers them: the working directory
// read from the browser's storage before the game starts, the files to
// download, and the files the player picks (their own shapes, checked by
// the game's own loader first, and a demo to replay).

mergeInto(LibraryManager.library, {
  $PageFiles__deps: ['$VR', '$PageFileSystem', '$PageStorage', '$PageShipped', 'malloc', 'free'],
  $PageFiles: {
    SHAPES: ['ship.txt', 'asteroid.txt'],
    recordingTimer: null,

    // The game starts once the kept files are in the page's file system,
    // with the shipped ones beside them.
    init: function() {
      Object.keys(PageShipped).forEach(function(name) {
        var hex = PageShipped[name];
        var bytes = new Uint8Array(hex.length / 2);
        for (var i = 0; i < bytes.length; ++i) {
          bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
        }
        PageFileSystem.put('/shipped/' + name, bytes);
      });
      addRunDependency('vr-kept-files');
      PageStorage.readAll().then(function(kept) {
        PageFileSystem.takeKeptFiles(kept);
        removeRunDependency('vr-kept-files');
      });
    },

    // `ending`, when given, follows the file's bytes in the download.
    offer: function(name, bytes, ending) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes, ending || ''], {type: 'text/plain'}));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    },

    // The file as the browser's storage holds it now (another tab may have
    // written it since), or this page's copy when the storage has none or
    // refuses to be read.
    download: function(name) {
      PageStorage.read(name).then(function(kept) {
        var bytes = kept || PageFileSystem.contents(PageFileSystem.keptFolder + '/' + name);
        if (bytes === null) {
          VR.status(name + ' is not there yet.');
        } else {
          PageFiles.offer(name, bytes);
        }
      });
    },

    // The button `id` shows, and downloads the demo being recorded: what is
    // written so far, closed as the recorder would close it now, so that it
    // replays whole. Taken between two of the game's events, never while a
    // handler waits halfway through its lines.
    offerRecording: function(id) {
      var path = PageFileSystem.recordingPath;
      var link = document.getElementById(id);
      link.hidden = false;
      link.addEventListener('click', function() {
        VR.whenIdle(function() {
          PageFiles.offer(path.split('/').pop(), PageFileSystem.contents(path),
                          UTF8ToString(_voidrift_recording_closing_line()));
        });
      });
    },

    keepRecording: function() {
      if (!PageFileSystem.recordingPath) {
        return;
      }
      PageFileSystem.keep(PageFileSystem.recordingPath).then(function(error) {
        if (error) {
          VR.status('The browser did not keep the demo; "Download the demo" still gives it.');
        }
      });
    },

    // Why the game would not draw the shape file `name` of `size` bytes
    // whole, or null. Without its `bytes`, only what the size alone decides.
    shapeProblem: function(name, size, bytes) {
      var nameSize = lengthBytesUTF8(name) + 1;
      var namePointer = _malloc(nameSize);
      stringToUTF8(name, namePointer, nameSize);
      var bytesPointer = 0;
      if (bytes) {
        bytesPointer = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, bytesPointer);
      }
      var problemPointer = _voidrift_shape_problem(namePointer, size, bytesPointer);
      _free(namePointer);
      _free(bytesPointer);
      if (!problemPointer) {
        return null;
      }
      var problem = UTF8ToString(problemPointer);
      _free(problemPointer);
      return problem;
    },

    // What the page says of a shape file it refused: the file goes, the
    // shapes in use stay.
    refusal: function(name, problem) {
      return name + ' is refused (' + problem + '); the shapes in use are unchanged.';
    },

    // The player's own shapes, for the next start, each only when the game
    // would draw it whole. A file too long is refused by its size, unread:
    // the browser would hold all of it in memory, and then the game a copy.
    loadShapes: function(input) {
      var files = Array.from(input.files);
      input.value = '';
      var wanted = files.filter(function(file) { return PageFiles.SHAPES.includes(file.name); });
      if (wanted.length === 0) {
        VR.status('Only ship.txt and asteroid.txt hold shapes.');
        return;
      }
      Promise.all(wanted.map(function(file) {
        var tooLong = PageFiles.shapeProblem(file.name, file.size, null);
        if (tooLong !== null) {
          return PageFiles.refusal(file.name, tooLong);
        }
        return file.arrayBuffer().then(function(buffer) {
          var bytes = new Uint8Array(buffer);
          var problem = PageFiles.shapeProblem(file.name, bytes.length, bytes);
          if (problem !== null) {
            return PageFiles.refusal(file.name, problem);
          }
          PageFileSystem.put(PageFileSystem.keptFolder + '/' + file.name, bytes);
          return PageStorage.put(file.name, bytes).then(function(failure) {
            return failure ? 'The browser refused to keep ' + file.name + ' (' + failure + ').'
                           : file.name + ' loaded: used from the next start.';
          });
        });
      })).then(function(results) {
        VR.status(results.join(' '));
        if (results.some(function(result) { return result.includes('next start'); })) {
          document.getElementById('vr-restart').hidden = false;
        }
      });
    },

    // The player's own shapes go: the next start draws the shipped ones.
    restoreShapes: function() {
      Promise.all(PageFiles.SHAPES.map(function(name) {
        delete PageFileSystem.files[PageFileSystem.keptFolder + '/' + name];
        return PageStorage.remove(name);
      })).then(function(failures) {
        var failure = failures.find(function(failure) { return failure; });
        VR.status(failure ? 'The browser refused to forget the shapes (' + failure + ').'
                          : 'The shipped shapes are back: used from the next start.');
        document.getElementById('vr-restart').hidden = !!failure;
      });
    },

    replayPicked: function(input) {
      var file = input.files[0];
      input.value = '';
      if (!file) {
        return;
      }
      file.arrayBuffer().then(function(buffer) {
        return PageStorage.put('demos/' + file.name, new Uint8Array(buffer));
      }).then(function(failure) {
        if (failure) {
          VR.status('The browser refused to keep ' + file.name + ' (' + failure + ').');
        } else {
          location.search = '?replay=' + encodeURIComponent(file.name);
        }
      });
    },

    // The bar's files: shapes and a demo to pick, the scores to download.
    bindBar: function(on) {
      on('vr-shapes', 'change', function(event) { PageFiles.loadShapes(event.target); });
      on('vr-shipped-shapes', 'click', PageFiles.restoreShapes);
      on('vr-demo-file', 'change', function(event) { PageFiles.replayPicked(event.target); });
      on('vr-scores', 'click', function() { PageFiles.download('highscores.txt'); });
    },
  },

  voidrift_page_storage_kept__deps: ['$PageStorage'],
  voidrift_page_storage_kept: function() {
    return PageStorage.refusal === '' ? 1 : 0;
  },

  voidrift_page_keep_recording__deps: ['$PageFiles'],
  // While a demo is written, what is written so far goes to storage every
  // second, so a closed tab loses at most a second of it; the bar offers it.
  voidrift_page_keep_recording: function(path) {
    PageFileSystem.recordingPath = PageFileSystem.normalize(UTF8ToString(path));
    PageFiles.recordingTimer = setInterval(PageFiles.keepRecording, 1000);
    PageFiles.offerRecording('vr-demo');
  },
});
