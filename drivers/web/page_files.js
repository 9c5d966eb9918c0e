// The player's files as the page's bar offers them: the working directory
// read from the browser's storage before the game starts, the files to
// download, the files the player picks (their own shapes, checked by the
// game's own loader first, and a demo to replay), and the demos recorded,
// each under a name of its own, the most recent kept within a budget.

mergeInto(LibraryManager.library, {
  $PageFiles__deps: ['$VR', '$PageFileSystem', '$PageStorage', '$PageShipped', 'malloc', 'free'],
  $PageFiles: {
    SHAPES: ['ship.txt', 'asteroid.txt'],
    // Where the game reads the demo picked to replay (kPickedFolder).
    PICKED_FOLDER: '/picked/',
    // The recordings kept: the most recent, as many as fit in both.
    KEPT_DEMOS: 20,
    KEPT_DEMO_BYTES: 5 * 1024 * 1024,
    recordingTimer: null,

    // The game starts once the kept files it reads are in the page's file
    // system, with the shipped ones beside them, and the demo picked to
    // replay, when the address names one.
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
      var picked = new URLSearchParams(location.search).get('replay');
      PageStorage.readStart(picked).then(function(start) {
        PageFileSystem.takeKeptFiles(start.files);
        if (start.picked) {
          PageFileSystem.putBlob(PageFiles.PICKED_FOLDER + picked, start.picked);
        }
        removeRunDependency('vr-kept-files');
        PageFiles.showKeptDemos(start.names);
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
      var link = document.getElementById(id);
      link.hidden = false;
      link.addEventListener('click', PageFiles.downloadRecording);
    },

    downloadRecording: function() {
      var path = PageFileSystem.recordingPath;
      VR.whenIdle(function() {
        PageFiles.offer(path.split('/').pop(), PageFileSystem.contents(path),
                        UTF8ToString(_voidrift_recording_closing_line()));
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

    // The picked demo is replayed by the page anew, which keeps the timing
    // log this one has: the browser's File goes to the storage (which
    // copies it to disk, not to the page's memory), never read here.
    replayPicked: function(input) {
      var file = input.files[0];
      input.value = '';
      if (!file) {
        return;
      }
      PageStorage.putPicked(file.name, file).then(function(failure) {
        if (failure) {
          VR.status('The browser refused to keep ' + file.name + ' (' + failure + ').');
        } else {
          location.search = '?replay=' + encodeURIComponent(file.name) +
                            (VR.timingLog !== null ? '&timing' : '');
        }
      });
    },

    // The date and time of a recording's name (journal::recording_name),
    // and its "-2", "-3"... for another in the same second; null for any
    // other name.
    recordingParts: function(name) {
      return /^(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)(?:-(\d+))?\.demo$/.exec(name);
    },

    // Newest first: by date and time, then by the suffix of a second one in
    // the same second; names of the player's own choosing after them.
    newerFirst: function(one, other) {
      var a = PageFiles.recordingParts(one);
      var b = PageFiles.recordingParts(other);
      if (!a || !b) {
        return a ? -1 : b ? 1 : one < other ? -1 : one > other ? 1 : 0;
      }
      if (a[1] !== b[1]) {
        return a[1] > b[1] ? -1 : 1;
      }
      return Number(b[2] || 1) - Number(a[2] || 1);
    },

    // Once this page has the name, the oldest recordings go until those
    // left, this one among them, fit the budget.
    claimRecording: function(name) {
      return PageStorage.claim(name).then(function(failure) {
        if (failure === 'taken') {
          return 0;
        }
        if (failure !== '') {
          // The browser keeps nothing: only this page's files can take it.
          return PageFileSystem.fileAt(PageFileSystem.keptFolder + '/' + name) ? 0 : 1;
        }
        var dated = IDBKeyRange.bound('0', '9\uffff');
        PageStorage.removeSome(dated, function(files) {
          var count = 0;
          var bytes = 0;
          return files.filter(function(file) { return PageFiles.recordingParts(file.name); })
            .sort(function(one, other) { return PageFiles.newerFirst(one.name, other.name); })
            .filter(function(file) {
              count += 1;
              bytes += file.size;
              return file.name !== name &&
                     (count > PageFiles.KEPT_DEMOS || bytes > PageFiles.KEPT_DEMO_BYTES);
            }).map(function(file) { return file.name; });
        }).then(PageStorage.names).then(PageFiles.showKeptDemos);
        return 1;
      });
    },

    // The kept demos beneath "Download the demo", newest first, each with
    // a button to download it and one to delete it; the one being recorded
    // downloads as "Download the demo" gives it, and stays.
    showKeptDemos: function(names) {
      var demos = names.filter(function(name) {
        return name.indexOf('/') < 0 && PageStorage.isDemo(name);
      }).sort(PageFiles.newerFirst);
      var recording = PageFileSystem.recordingPath &&
                      PageFileSystem.keptName(PageFileSystem.recordingPath);
      var list = document.getElementById('vr-kept-demo-list');
      list.replaceChildren();
      demos.forEach(function(name) {
        var item = document.createElement('li');
        var caption = document.createElement('span');
        caption.textContent = name;
        item.appendChild(caption);
        var button = function(verb, act) {
          var element = document.createElement('button');
          element.type = 'button';
          element.textContent = verb;
          element.setAttribute('aria-label', verb + ' ' + name);
          element.addEventListener('click', act);
          item.appendChild(element);
        };
        button('Download', function() {
          if (name === recording) {
            PageFiles.downloadRecording();
          } else {
            PageFiles.download(name);
          }
        });
        if (name !== recording) {
          button('Delete', function() {
            PageStorage.remove(name).then(function(failure) {
              if (failure) {
                VR.status('The browser refused to delete ' + name + ' (' + failure + ').');
              }
              return PageStorage.names();
            }).then(PageFiles.showKeptDemos);
          });
        }
        list.appendChild(item);
      });
      document.getElementById('vr-kept-demos').hidden = demos.length === 0;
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

  voidrift_page_claim_recording__deps: ['$VR', '$PageFiles'],
  voidrift_page_claim_recording: function(name) {
    name = UTF8ToString(name);
    return VR.waitInHandler(function(done) {
      PageFiles.claimRecording(name).then(done);
    });
  },

  voidrift_page_forget_picked__deps: ['$PageStorage'],
  voidrift_page_forget_picked: function(name) {
    PageStorage.remove(PageStorage.PICKED + UTF8ToString(name));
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
