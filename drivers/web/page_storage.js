// The browser's storage of the player's files: one IndexedDB database whose
// store "files" holds each file of the working directory under its name
// ("highscores.txt", "demos/last.demo") as its bytes. Each file is written
// alone, when the game syncs it, so two tabs never write back each other's
// files. The files an earlier page kept through Emscripten's IDBFS are
// moved in at the first start.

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

    // Every file kept, names to bytes, the earlier IDBFS files moved in
    // first. One transaction reads the files and whether the move is done,
    // as that is every start but the first. Resolves to an empty map when
    // the browser refuses its storage (then PageStorage.refusal says why).
    readAll: function() {
      return PageStorage.query([PageStorage.FILES, PageStorage.MOVES], function(transaction) {
        var store = transaction.objectStore(PageStorage.FILES);
        return [transaction.objectStore(PageStorage.MOVES).get(PageStorage.IDBFS_FOLDER),
                store.getAllKeys(), store.getAll()];
      }).then(function(requests) {
        if (requests[0].result === undefined) {
          return PageStorage.moveIdbfsFiles().then(PageStorage.readAll);
        }
        var names = requests[1].result;
        var contents = requests[2].result;
        var files = new Map();
        names.forEach(function(name, index) {
          files.set(name, new Uint8Array(contents[index]));
        });
        return files;
      }).catch(function(error) {
        PageStorage.refusal = String(error && error.message || error);
        return new Map();
      });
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

    // Once, at the first start of this page (readAll finds no move noted):
    // the files the earlier pages kept go into the store, where the store
    // has none of that name yet.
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
              if (path.indexOf(prefix) === 0 && record && record.contents &&
                  (record.mode & PageStorage.IDBFS_TYPE_MASK) === PageStorage.IDBFS_FILE_TYPE) {
                files.add(new Uint8Array(record.contents), path.slice(prefix.length))
                  .onerror = function(error) { error.preventDefault(); error.stopPropagation(); };
              }
            });
          };
        });
      });
    },
  },
});
