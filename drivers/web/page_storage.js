// The browser's storage of the player's files: one IndexedDB database whose
// store "files" holds each file of the working directory under its name
// ("highscores.txt", "2027-01-05_09-03-07.demo") as its bytes, and the demo
// a player picked to replay as the browser's File, under "picked/" and its
// name. Each file is written alone, when the game syncs it, so two tabs
// never write back each other's files. The files an earlier page kept
// through Emscripten's IDBFS are moved in at the first start; the demos
// earlier pages copied in whole when a player picked one ("demos/") go.

mergeInto(LibraryManager.library, {
  $PageStorage: {
    NAME: 'voidrift',
    FILES: 'files',
    // The earlier stores read in, by name, so that each is read only once:
    // a file the player removed since must not come back.
    MOVES: 'moves',
    // Where the earlier pages' IDBFS kept the working directory "/play": a
    // database named after the folder, its records under their full paths,
    // each {timestamp, mode, contents} (a folder has no contents).
    IDBFS_FOLDER: '/play',
    IDBFS_STORE: 'FILE_DATA',
    IDBFS_FILE_TYPE: 0x8000,
    IDBFS_TYPE_MASK: 0xF000,
    database: null,
    // Why the browser keeps nothing, or ''.
    refusal: '',

    // The database, opened when the page starts and again after the
    // browser closed it (its data cleared mid-game): resolves to it, or
    // rejects with what the browser said.
    connect: function() {
      if (PageStorage.database) {
        return Promise.resolve(PageStorage.database);
      }
      return new Promise(function(resolve, reject) {
        var request = indexedDB.open(PageStorage.NAME, 1);
        request.onupgradeneeded = function() {
          request.result.createObjectStore(PageStorage.FILES);
          request.result.createObjectStore(PageStorage.MOVES);
        };
        request.onerror = function(event) {
          event.preventDefault();
          reject(request.error);
        };
        request.onsuccess = function() {
          var database = request.result;
          // Another tab deleting or upgrading the database waits for no one.
          database.onversionchange = function() { database.close(); PageStorage.database = null; };
          database.onclose = function() { PageStorage.database = null; };
          PageStorage.database = database;
          resolve(database);
        };
      });
    },

    // A transaction over `stores`, handed to `use` with the promise's
    // `resolve`; the promise rejects if the transaction fails. The
    // connection is opened once more where the browser has closed it under
    // the page.
    within: function(stores, mode, use, retried) {
      return PageStorage.connect().then(function(database) {
        var transaction;
        try {
          transaction = database.transaction(stores, mode);
        } catch (error) {
          PageStorage.database = null;
          if (retried) {
            throw error;
          }
          return PageStorage.within(stores, mode, use, true);
        }
        return new Promise(function(resolve, reject) {
          transaction.onabort = transaction.onerror = function(event) {
            event.preventDefault();
            reject(transaction.error || new DOMException('The transaction was aborted.', 'AbortError'));
          };
          use(transaction, resolve);
        });
      });
    },

    // One transaction over `stores`; `work` fills it and returns what the
    // promise resolves to once the transaction completes.
    transact: function(stores, mode, work) {
      return PageStorage.within(stores, mode, function(transaction, resolve) {
        var result = work(transaction);
        transaction.oncomplete = function() { resolve(result); };
      });
    },

    // Reads in one read-only transaction: `work` makes the requests and
    // returns them, and the promise resolves to them once the last has its
    // answer (a transaction answers in the order asked). The transaction's
    // own end comes a while later, and a read has nothing to wait for
    // there: the start waits for its files.
    query: function(stores, work) {
      return PageStorage.within(stores, 'readonly', function(transaction, resolve) {
        var requests = work(transaction);
        requests[requests.length - 1].onsuccess = function() { resolve(requests); };
      });
    },

    // The files a start reads: those of the working folder the game reads
    // (shapes, scores, the sound choice), never a demo, recorded or picked.
    readAtStart: function(name) {
      return name.indexOf('/') < 0 && !PageStorage.isDemo(name);
    },

    isDemo: function(name) {
      return /\.demo$/.test(name);
    },

    // Where the demo picked to replay as `name` is kept, until its replay
    // ends.
    PICKED: 'picked/',
    // Where earlier pages copied every demo a player picked.
    EARLIER_PICKED: 'demos/',

    // The keys under `prefix`, as a range.
    under: function(prefix) {
      return IDBKeyRange.bound(prefix, prefix + '\uffff');
    },

    // What a start needs, the earlier IDBFS files moved in first: the kept
    // files it reads, names to bytes, and the File of the demo picked as
    // `picked` (when given and kept), or null. One transaction reads the
    // names, whether the move is done (it is, at every start but the
    // first), and then the files wanted, and no other. Resolves to no
    // files when the browser refuses its storage (then PageStorage.refusal
    // says why).
    readStart: function(picked) {
      return PageStorage.within([PageStorage.FILES, PageStorage.MOVES], 'readonly',
                                function(transaction, resolve) {
        var store = transaction.objectStore(PageStorage.FILES);
        var moved = transaction.objectStore(PageStorage.MOVES).get(PageStorage.IDBFS_FOLDER);
        store.getAllKeys().onsuccess = function(event) {
          if (moved.result === undefined) {
            resolve(null);
            return;
          }
          var names = event.target.result;
          var wanted = names.filter(PageStorage.readAtStart);
          if (picked) {
            wanted.push(PageStorage.PICKED + picked);
          }
          var start = {files: new Map(), picked: null, names: names};
          if (wanted.length === 0) {
            resolve(start);
            return;
          }
          wanted.forEach(function(name, index) {
            store.get(name).onsuccess = function(read) {
              var value = read.target.result;
              if (value instanceof Blob) {
                start.picked = value;
              } else if (value !== undefined) {
                start.files.set(name, new Uint8Array(value));
              }
              if (index === wanted.length - 1) {
                resolve(start);
              }
            };
          });
        };
      }).then(function(start) {
        if (start === null) {
          return PageStorage.moveIdbfsFiles().then(function() {
            return PageStorage.readStart(picked);
          });
        }
        PageStorage.forgetEarlierPicked(start.names);
        return start;
      }).catch(function(error) {
        PageStorage.refusal = String(error && error.message || error);
        return {files: new Map(), picked: null, names: []};
      });
    },

    // The demos earlier pages copied in whole go, at the first start that
    // finds them; the start does not wait for it.
    forgetEarlierPicked: function(names) {
      if (names.some(function(name) { return name.indexOf(PageStorage.EARLIER_PICKED) === 0; })) {
        PageStorage.transact([PageStorage.FILES], 'readwrite', function(transaction) {
          transaction.objectStore(PageStorage.FILES)
            .delete(PageStorage.under(PageStorage.EARLIER_PICKED));
        }).catch(function() {});
      }
    },

    // Keeps the browser's File of the demo picked as `name` for the replay
    // the page starts next, in place of any a replay that never ended left;
    // resolves to '' or the name of the browser's error.
    putPicked: function(name, file) {
      return PageStorage.transact([PageStorage.FILES], 'readwrite', function(transaction) {
        var store = transaction.objectStore(PageStorage.FILES);
        store.delete(PageStorage.under(PageStorage.PICKED));
        store.put(file, PageStorage.PICKED + name);
      }).then(function() { return ''; }, function(error) {
        return error && error.name || 'UnknownError';
      });
    },

    // Claims `name` for a new file, in every tab at once: resolves to '' when
    // this page has it now (kept empty), 'taken' when it was kept already,
    // or the name of the browser's error.
    claim: function(name) {
      return PageStorage.transact([PageStorage.FILES], 'readwrite', function(transaction) {
        var claim = {taken: false};
        // A name kept already fails the request alone, not the transaction.
        transaction.objectStore(PageStorage.FILES).add(new Uint8Array(0), name).onerror =
          function(event) {
            claim.taken = event.target.error && event.target.error.name === 'ConstraintError';
            if (claim.taken) {
              event.preventDefault();
              event.stopPropagation();
            }
          };
        return claim;
      }).then(function(claim) { return claim.taken ? 'taken' : ''; }, function(error) {
        return error && error.name || 'UnknownError';
      });
    },

    // The names of every file kept, in the order of their names; none when
    // the storage cannot be read.
    names: function() {
      return PageStorage.query([PageStorage.FILES], function(transaction) {
        return [transaction.objectStore(PageStorage.FILES).getAllKeys()];
      }).then(function(requests) { return requests[0].result; }, function() { return []; });
    },

    // Reads the sizes of the files in `range` and removes those `goners`
    // picks from [{name, size}], in one transaction, so that two tabs never
    // both count what the other removes.
    removeSome: function(range, goners) {
      return PageStorage.transact([PageStorage.FILES], 'readwrite', function(transaction) {
        var store = transaction.objectStore(PageStorage.FILES);
        var files = [];
        store.openCursor(range).onsuccess = function(event) {
          var cursor = event.target.result;
          if (cursor) {
            files.push({name: cursor.key, size: cursor.value.byteLength || 0});
            cursor.continue();
            return;
          }
          goners(files).forEach(function(name) { store.delete(name); });
        };
      }).catch(function() {});
    },

    // Resolves to '' once `bytes` are kept as `name`, or to the name of the
    // browser's error ('QuotaExceededError', ...).
    put: function(name, bytes) {
      return PageStorage.transact([PageStorage.FILES], 'readwrite', function(transaction) {
        transaction.objectStore(PageStorage.FILES).put(bytes, name);
      }).then(function() { return ''; }, function(error) {
        return error && error.name || 'UnknownError';
      });
    },

    remove: function(name) {
      return PageStorage.transact([PageStorage.FILES], 'readwrite', function(transaction) {
        transaction.objectStore(PageStorage.FILES).delete(name);
      }).then(function() { return ''; }, function(error) {
        return error && error.name || 'UnknownError';
      });
    },

    // The file's bytes as kept now, perhaps by another tab; null when there
    // is none, and undefined when the storage cannot be read.
    read: function(name) {
      return PageStorage.query([PageStorage.FILES], function(transaction) {
        return [transaction.objectStore(PageStorage.FILES).get(name)];
      }).then(function(requests) {
        var bytes = requests[0].result;
        return bytes === undefined ? null : new Uint8Array(bytes);
      }, function() { return undefined; });
    },

    // The records of the earlier pages' IDBFS database, path to record, or
    // an empty map when there is none: opened without a version so as not
    // to upgrade it, and never created.
    readIdbfsRecords: function() {
      return new Promise(function(resolve) {
        var records = new Map();
        var request = indexedDB.open(PageStorage.IDBFS_FOLDER);
        request.onupgradeneeded = function() { request.transaction.abort(); };
        request.onerror = function(event) { event.preventDefault(); resolve(records); };
        request.onsuccess = function() {
          var database = request.result;
          if (!database.objectStoreNames.contains(PageStorage.IDBFS_STORE)) {
            database.close();
            resolve(records);
            return;
          }
          var store = database.transaction([PageStorage.IDBFS_STORE], 'readonly')
                              .objectStore(PageStorage.IDBFS_STORE);
          var paths = store.getAllKeys();
          var values = store.getAll();
          values.onsuccess = function() {
            paths.result.forEach(function(path, index) { records.set(path, values.result[index]); });
            database.close();
            resolve(records);
          };
          values.onerror = function(event) { event.preventDefault(); database.close(); resolve(records); };
        };
      });
    },

    // Once, at the first start of this page (readStart finds no move
    // noted): the files the earlier pages kept go into the store, where the
    // store has none of that name yet, but for the demos they copied in.
    moveIdbfsFiles: function() {
      return PageStorage.readIdbfsRecords().then(function(records) {
        return PageStorage.transact([PageStorage.FILES, PageStorage.MOVES], 'readwrite',
                                    function(transaction) {
          var moves = transaction.objectStore(PageStorage.MOVES);
          var files = transaction.objectStore(PageStorage.FILES);
          // Two tabs starting at once: the second finds the move done.
          moves.get(PageStorage.IDBFS_FOLDER).onsuccess = function(event) {
            if (event.target.result !== undefined) {
              return;
            }
            moves.put(new Date(), PageStorage.IDBFS_FOLDER);
            var prefix = PageStorage.IDBFS_FOLDER + '/';
            records.forEach(function(record, path) {
              var name = path.slice(prefix.length);
              if (path.indexOf(prefix) === 0 && record && record.contents &&
                  name.indexOf(PageStorage.EARLIER_PICKED) !== 0 &&
                  (record.mode & PageStorage.IDBFS_TYPE_MASK) === PageStorage.IDBFS_FILE_TYPE) {
                files.add(new Uint8Array(record.contents), name)
                  .onerror = function(error) { error.preventDefault(); error.stopPropagation(); };
              }
            });
          };
        });
      });
    },
  },
});
