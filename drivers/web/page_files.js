// The player's files: the working directory kept in the browser's storage
// (IDBFS) and synced to it, the files the page offers for download, and the
// files the player picks in the bar (their own shapes, a demo to replay).

mergeInto(LibraryManager.library, {
  $PageFiles__deps: ['$VR', '$IDBFS'],
  $PageFiles: {
    keptFiles: null,
    storageFailure: '',
    // The demo being written, when the page records one.
    recordingPath: null,
    recordingTimer: null,

    init: function() {
      // The page's head began reading the working directory's files from
      // the browser's storage while the module downloaded and compiled; the
      // game takes them in voidrift_page_open_storage.
      PageFiles.keptFiles = typeof voidriftStorage === 'undefined' ? Promise.resolve(null)
                                                                    : voidriftStorage;
    },

    // The working directory, mounted on the browser's storage, with the
    // files kept there. Only once the runtime is up: the files are written
    // into the module's memory. Resolves to '' or what went wrong.
    openStorage: function() {
      return PageFiles.keptFiles.then(function(kept) {
        return new Promise(function(resolve) {
          try {
            FS.mkdir('/play');
            FS.mount(IDBFS, {}, '/play');
            if (PageFiles.takeKeptFiles(kept)) {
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

    // `ending`, when given, follows the file's bytes in the download.
    download: function(path, name, ending) {
      var data;
      try {
        data = FS.readFile(path);
      } catch (error) {
        VR.status(name + ' is not there yet.');
        return;
      }
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([data, ending || ''], {type: 'text/plain'}));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    },

    // The button `id` shows, and downloads the demo being recorded: what is
    // written so far, closed as the recorder would close it now, so that it
    // replays whole. Taken between two of the game's events, never while a
    // handler waits halfway through its lines.
    offerRecording: function(id) {
      var path = PageFiles.recordingPath;
      var link = document.getElementById(id);
      link.hidden = false;
      link.addEventListener('click', function() {
        VR.whenIdle(function() {
          PageFiles.download(path, path.split('/').pop(),
                             UTF8ToString(_voidrift_recording_closing_line()));
        });
      });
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
      PageFiles.readPickedFile(input, function(name, data) {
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

    // The bar's files: shapes and a demo to pick, the scores to download.
    bindBar: function(on) {
      on('vr-shapes', 'change', function(event) { PageFiles.loadShapes(event.target); });
      on('vr-demo-file', 'change', function(event) { PageFiles.replayPicked(event.target); });
      on('vr-scores', 'click', function() {
        PageFiles.download('/play/highscores.txt', 'highscores.txt');
      });
    },
  },

  // A sync of a file in the browser's storage: Emscripten's own hands a
  // failed sync back as a success, and a score the browser refused to keep
  // would pass for kept. This one fails the sync, so the game's write fails
  // with its own message naming the file: "no space" for a full quota, an
  // I/O error for storage refused.
  fd_sync__deps: ['$Asyncify', '$SYSCALLS', '$PageFiles', '$PageInput'],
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
    if (PageFiles.recordingPath &&
        stream.path.split('/').pop() === PageFiles.recordingPath.split('/').pop()) {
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
        setTimeout(PageInput.deliverKeyUpsWhileBusy);
      });
    });
  },

  voidrift_page_open_storage__deps: ['$PageFiles', '$Asyncify'],
  // Waits for the player's working directory, kept in the browser's
  // storage, with its files. Returns 0, or 1 when the browser refuses the
  // storage: the directory then lasts as long as the page.
  voidrift_page_open_storage: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      PageFiles.openStorage().then(function(failure) {
        PageFiles.storageFailure = failure;
        wakeUp(failure ? 1 : 0);
      });
    });
  },

  voidrift_page_persist__deps: ['$PageFiles'],
  voidrift_page_persist: function() {
    PageFiles.persist();
  },

  voidrift_page_keep_recording__deps: ['$PageFiles'],
  // While a demo is written, what is written so far goes to storage every
  // second, so a closed tab loses at most a second of it; the bar offers it.
  voidrift_page_keep_recording: function(path) {
    PageFiles.recordingPath = UTF8ToString(path);
    PageFiles.recordingTimer = setInterval(PageFiles.persist, 1000);
    PageFiles.offerRecording('vr-demo');
  },
});
