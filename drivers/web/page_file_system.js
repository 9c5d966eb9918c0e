// The page's own small file system, in place of Emscripten's: the game's
// files live in the page's memory, as plain bytes under absolute paths, and
// the C library's calls the game makes (open, read, write, fstat, fsync,
// close, ftruncate, chdir) are answered here. The working directory's files
// come from the browser's storage (page_storage.js) before the game starts,
// and a file goes back there only when the game syncs it: a tab writes what
// it changed, never copies of what another tab may have changed since.

mergeInto(LibraryManager.library, {
  $PageFileSystem__deps: ['$PageStorage'],
  $PageFileSystem: {
    // Path -> {bytes, size}: the capacity of `bytes` may run past the size.
    // A file the player picked is {blob, size} instead: the browser's File,
    // read a piece at a time as the game reads it, never held whole.
    files: {},
    // Path -> true.
    folders: {'/': true},
    // The kept folder: its files are the browser's storage's.
    keptFolder: '/play',
    cwd: '/',
    // Descriptor -> {path, position, writes}; 0 to 2 are the console's.
    streams: [null, null, null],
    // The demo being recorded: kept every second rather than at each line.
    recordingPath: null,

    normalize: function(path) {
      var parts = [];
      (path.charAt(0) === '/' ? path : PageFileSystem.cwd + '/' + path).split('/')
        .forEach(function(part) {
          if (part === '..') {
            parts.pop();
          } else if (part !== '' && part !== '.') {
            parts.push(part);
          }
        });
      return '/' + parts.join('/');
    },

    parent: function(path) {
      return path.slice(0, path.lastIndexOf('/')) || '/';
    },

    // The name a kept file has in the browser's storage, or null for a file
    // outside the kept folder.
    keptName: function(path) {
      var prefix = PageFileSystem.keptFolder + '/';
      return path.indexOf(prefix) === 0 ? path.slice(prefix.length) : null;
    },

    hasFolder: function(path) {
      return PageFileSystem.folders[path] === true;
    },

    fileAt: function(path) {
      return PageFileSystem.files[path];
    },

    put: function(path, bytes) {
      for (var folder = PageFileSystem.parent(path); !PageFileSystem.hasFolder(folder);
           folder = PageFileSystem.parent(folder)) {
        PageFileSystem.folders[folder] = true;
      }
      PageFileSystem.files[path] = {bytes: bytes, size: bytes.length};
    },

    putBlob: function(path, blob) {
      PageFileSystem.put(path, new Uint8Array(0));
      PageFileSystem.files[path] = {blob: blob, size: blob.size};
    },

    contents: function(path) {
      var file = PageFileSystem.fileAt(path);
      return file ? file.bytes.subarray(0, file.size) : null;
    },

    // The kept folder as the browser's storage holds it, names to bytes.
    takeKeptFiles: function(kept) {
      PageFileSystem.folders[PageFileSystem.keptFolder] = true;
      kept.forEach(function(bytes, name) {
        PageFileSystem.put(PageFileSystem.keptFolder + '/' + name, bytes);
      });
    },

    stream: function(fd) {
      return fd > 2 ? PageFileSystem.streams[fd] || null : null;
    },

    // Puts the file at `path` in the browser's storage; resolves to 0 or
    // the error number the game's write reports.
    keep: function(path) {
      var name = PageFileSystem.keptName(path);
      var bytes = PageFileSystem.contents(path);
      if (name === null || bytes === null) {
        return Promise.resolve(0);
      }
      return PageStorage.put(name, bytes.slice()).then(function(failure) {
        if (failure === '') {
          return 0;
        }
        return failure === 'QuotaExceededError' ? {{{ cDefine('ENOSPC') }}}
                                                : {{{ cDefine('EACCES') }}};
      });
    },
  },

  __syscall_chdir__deps: ['$PageFileSystem'],
  __syscall_chdir: function(path) {
    path = PageFileSystem.normalize(UTF8ToString(path));
    if (!PageFileSystem.hasFolder(path)) {
      return PageFileSystem.files[path] !== undefined ? -{{{ cDefine('ENOTDIR') }}}
                                            : -{{{ cDefine('ENOENT') }}};
    }
    PageFileSystem.cwd = path;
    return 0;
  },

  __syscall_open__deps: ['$PageFileSystem'],
  __syscall_open: function(path, flags, varargs) {
    path = PageFileSystem.normalize(UTF8ToString(path));
    if (PageFileSystem.hasFolder(path)) {
      return -{{{ cDefine('EISDIR') }}};
    }
    if (!PageFileSystem.hasFolder(PageFileSystem.parent(path))) {
      return -{{{ cDefine('ENOENT') }}};
    }
    var writes = (flags & {{{ cDefine('O_ACCMODE') }}}) !== {{{ cDefine('O_RDONLY') }}};
    var file = PageFileSystem.fileAt(path);
    if (!file) {
      if (!(flags & {{{ cDefine('O_CREAT') }}})) {
        return -{{{ cDefine('ENOENT') }}};
      }
      PageFileSystem.put(path, new Uint8Array(0));
    } else if (writes && file.blob) {
      return -{{{ cDefine('EROFS') }}};
    } else if (writes && (flags & {{{ cDefine('O_TRUNC') }}})) {
      file.size = 0;
    }
    var fd = 3;
    while (PageFileSystem.streams[fd]) {
      ++fd;
    }
    PageFileSystem.streams[fd] = {path: path, position: 0, writes: writes};
    return fd;
  },

  __syscall_fstat64__deps: ['$PageFileSystem'],
  __syscall_fstat64: function(fd, buf) {
    var stream = PageFileSystem.stream(fd);
    if (!stream) {
      return -{{{ cDefine('EBADF') }}};
    }
    var file = PageFileSystem.fileAt(stream.path);
    for (var offset = 0; offset < {{{ C_STRUCTS.stat.__size__ }}}; offset += 4) {
      {{{ makeSetValue('buf', 'offset', '0', 'i32') }}};
    }
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_mode, cDefine('S_IFREG') + ' | 438', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_nlink, '1', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_size, 'file.size', 'i64') }}};
    return 0;
  },

  __syscall_ftruncate64__deps: ['$PageFileSystem'],
  __syscall_ftruncate64: function(fd, low, high) {
    var stream = PageFileSystem.stream(fd);
    if (!stream || !stream.writes) {
      return -{{{ cDefine('EBADF') }}};
    }
    var file = PageFileSystem.fileAt(stream.path);
    if (high !== 0 || low > file.size) {
      return -{{{ cDefine('EINVAL') }}};
    }
    file.size = low;
    return 0;
  },

  fd_read__deps: ['$PageFileSystem', '$VR'],
  // A picked file's piece comes from the browser's File, and the game's
  // handler waits for it as for a message box: a demo of any length
  // replays from a few of its pieces in memory at a time.
  fd_read: function(fd, iov, iovcnt, pnum) {
    var stream = PageFileSystem.stream(fd);
    if (!stream) {
      return {{{ cDefine('EBADF') }}};
    }
    var file = PageFileSystem.fileAt(stream.path);
    var wanted = 0;
    for (var i = 0; i < iovcnt; ++i) {
      wanted += {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
    }
    var start = Math.min(file.size, stream.position);
    var end = Math.min(file.size, stream.position + wanted);
    var spread = function(bytes) {
      var read = 0;
      for (var i = 0; i < iovcnt && read < bytes.length; ++i) {
        var pointer = {{{ makeGetValue('iov', 'i * 8', 'i32') }}};
        var length = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
        var piece = bytes.subarray(read, Math.min(bytes.length, read + length));
        HEAPU8.set(piece, pointer);
        read += piece.length;
      }
      stream.position += read;
      {{{ makeSetValue('pnum', 0, 'read', 'i32') }}};
      return 0;
    };
    if (!file.blob) {
      return spread(file.bytes.subarray(start, end));
    }
    return VR.waitInHandler(function(done) {
      file.blob.slice(start, end).arrayBuffer().then(function(buffer) {
        done(spread(new Uint8Array(buffer)));
      }, function() { done({{{ cDefine('EIO') }}}); });
    });
  },

  fd_write__deps: ['$PageFileSystem', '$SYSCALLS'],
  fd_write: function(fd, iov, iovcnt, pnum) {
    var stream = PageFileSystem.stream(fd);
    if (fd > 2 && (!stream || !stream.writes)) {
      return {{{ cDefine('EBADF') }}};
    }
    var file = stream ? PageFileSystem.fileAt(stream.path) : null;
    var written = 0;
    for (var i = 0; i < iovcnt; ++i) {
      var pointer = {{{ makeGetValue('iov', 'i * 8', 'i32') }}};
      var length = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
      var piece = HEAPU8.subarray(pointer, pointer + length);
      if (!file) {
        piece.forEach(function(byte) { SYSCALLS.printChar(fd, byte); });
      } else {
        var end = stream.position + length;
        if (end > file.bytes.length) {
          var grown = new Uint8Array(Math.max(end, 2 * file.bytes.length));
          grown.set(file.bytes.subarray(0, file.size));
          file.bytes = grown;
        }
        file.bytes.set(piece, stream.position);
        stream.position = end;
        file.size = Math.max(file.size, end);
      }
      written += length;
    }
    {{{ makeSetValue('pnum', 0, 'written', 'i32') }}};
    return 0;
  },

  fd_close__deps: ['$PageFileSystem'],
  fd_close: function(fd) {
    if (!PageFileSystem.stream(fd)) {
      return {{{ cDefine('EBADF') }}};
    }
    PageFileSystem.streams[fd] = null;
    return 0;
  },

  fd_sync__deps: ['$PageFileSystem', '$VR'],
  // A synced file of the kept folder goes to the browser's storage, and the
  // game's handler waits for it as for a message box, so that a file the
  // browser refused gets the game's own message, naming it: "no space" for
  // a full quota, "permission denied" for storage refused. No other event
  // enters the game meanwhile. The demo being recorded is kept every second
  // instead (voidrift_page_keep_recording): a wait at each of its lines
  // would hold the game at every event.
  fd_sync: function(fd) {
    var stream = PageFileSystem.stream(fd);
    if (!stream) {
      return {{{ cDefine('EBADF') }}};
    }
    if (stream.path === PageFileSystem.recordingPath ||
        PageFileSystem.keptName(stream.path) === null) {
      return 0;
    }
    return VR.waitInHandler(function(done) {
      PageFileSystem.keep(stream.path).then(done);
    });
  },
});
