// The page's side of the module: the save in IndexedDB, the console, and the
// hooks the page (index.html) shows progress and messages with.
(function () {
  var syncing = false;
  var again = false;
  var started = false;
  Module.outpostSyncs = 0;  // syncs that completed
  Module.outpostSyncErrors = 0;

  function hook(name, arg) {
    if (typeof Module[name] === 'function') Module[name](arg);
  }

  var COPY_RETRY_MS = 3000;  // while copies fail, how often one is tried again without a new flush
  var copyError = '';
  var retryTimer = 0;

  // IndexedDB's failures as text. IDBFS loses some of them: a refused open or an
  // aborted copy (a full quota) would otherwise never call back, and the game would
  // go on as if its progress were kept.
  function describe(err) {
    if (!err) return 'the browser refused its storage';
    return String(err.name && err.message ? err.name + ': ' + err.message : err);
  }
  function watchDatabase() {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (err, db) {
        if (!err && !db) err = 'IndexedDB could not be opened';
        if (db && !db.outpostWatched) {
          db.outpostWatched = true;
          var transaction = db.transaction.bind(db);
          db.transaction = function (stores, mode) {
            var t = transaction(stores, mode);
            t.addEventListener('abort', function () {
              if (Module.outpostCopyAborted) Module.outpostCopyAborted(describe(t.error));
            });
            return t;
          };
        }
        callback(err, db);
      });
    };
  }

  // Before start-up: the save as IndexedDB last held it. Storage the browser refuses
  // still lets the game start, and it says at once that progress cannot be kept.
  Module.outpostLoadSave = function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    watchDatabase();
    var done = false;
    function loaded(err) {
      if (done) return;
      done = true;
      Module.outpostCopyAborted = null;
      if (err) console.error('outpost16: the save could not be read from IndexedDB (' + describe(err) + '); starting fresh');
      Module._outpost_start();
      if (err) noteCopy('the browser\'s storage cannot be read (' + describe(err) + ')');
    }
    Module.outpostCopyAborted = loaded;
    try {
      FS.syncfs(true, loaded);
    } catch (e) {
      loaded(e);
    }
  };

  function noteCopy(error) {
    if (error) {
      Module.outpostSyncErrors++;
      // Retries fail the same way every few seconds: said once, and again when it changes.
      if (error !== copyError) console.error('outpost16: the save could not be written to IndexedDB: ' + error);
    } else {
      Module.outpostSyncs++;
      if (copyError) console.log('outpost16: the save reaches IndexedDB again');
    }
    copyError = error;
    if (started || error) Module.ccall('outpost_copy_result', null, ['string'], [error]);
    clearTimeout(retryTimer);
    if (error) retryTimer = setTimeout(function () { Module.outpostSync(); }, COPY_RETRY_MS);
  }
  // True while the last copy into IndexedDB failed.
  Module.outpostCopyFailing = function () { return copyError !== ''; };

  // Writes what the data folder holds to IndexedDB; one sync at a time, and a
  // request during one runs another right after it, so the last state always lands.
  Module.outpostSync = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    var done = false;
    function finish(err) {
      if (done) return;
      done = true;
      syncing = false;
      Module.outpostCopyAborted = null;
      // A connection the browser closed (site data cleared while the page is open)
      // refuses every later copy: the next try opens a new one.
      if (err) delete IDBFS.dbs['/data'];
      noteCopy(err ? describe(err) : '');
      if (again) {
        again = false;
        Module.outpostSync();
      }
    }
    Module.outpostCopyAborted = finish;
    try {
      FS.syncfs(false, finish);
    } catch (e) {
      finish(e);
    }
  };
  // True when no sync runs or waits: everything flushed so far is in IndexedDB.
  Module.outpostSyncIdle = function () { return !syncing && !again; };

  // The console: one line, or several, run now; what they printed.
  Module.outpostCommand = function (line) {
    return Module.ccall('outpost_command', 'string', ['string'], [String(line)]);
  };
  Module.outpostRun = function (text) {
    return String(text).split('\n').map(Module.outpostCommand).join('');
  };
  if (typeof Module.outpostPrint !== 'function') {
    Module.outpostPrint = function (text) { console.log(text.replace(/\n$/, '')); };
  }

  // The state of the page's Web Audio ('suspended' until the first touch, then 'running').
  Module.outpostAudioState = function () {
    return typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none';
  };

  // What the page's OpenAL plays now: sources playing, and of those, looping (music, flame).
  Module.outpostAudioPlaying = function () {
    var out = { playing: 0, looping: 0 };
    if (typeof AL === 'undefined' || !AL.currentCtx) return out;
    var sources = AL.currentCtx.sources;
    for (var id in sources) {
      var src = sources[id];
      if (src && src.state === 0x1012 /* AL_PLAYING */) {
        out.playing++;
        if (src.looping) out.looping++;
      }
    }
    return out;
  };

  // The save out as a download, and a file the player picks read back in for the game.
  Module.outpostDownload = function (name, text) {
    if (typeof Blob === 'undefined' || !URL.createObjectURL) return false;
    var url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    return true;
  };
  function deliverFile(ok, text) {
    var size = lengthBytesUTF8(text) + 1;
    var heap = _malloc(size);
    stringToUTF8(text, heap, size);
    Module._outpost_import_file(ok ? 1 : 0, heap, size - 1);
    _free(heap);
  }
  Module.outpostChooseFile = function (maxBytes) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json,text/plain';
    input.style.display = 'none';
    input.addEventListener('cancel', function () { input.remove(); deliverFile(false, 'no file was chosen'); });
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      input.remove();
      if (!file) return deliverFile(false, 'no file was chosen');
      if (file.size > maxBytes) return deliverFile(false, 'the file is too large to be a save');
      var reader = new FileReader();
      reader.onload = function () { deliverFile(true, String(reader.result)); };
      reader.onerror = function () { deliverFile(false, 'the file could not be read'); };
      reader.readAsText(file);
    });
    document.body.appendChild(input);
    input.click();
  };

  Module.outpostStarted = function () { started = true; hook('onOutpostStarted'); };
  Module.outpostEnded = function () { hook('onOutpostEnded'); };
  // Starts the game again after a quit, in the same page, on the save it left.
  Module.outpostRestart = function () { Module._outpost_play_again(); };
  Module.outpostFail = function (why) { hook('onOutpostFail', why); };

  // Hidden or closing: flush the store and sync; a phone may end the page without another word.
  function hidden() { if (started) Module._outpost_page_hidden(); }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
  window.addEventListener('pagehide', hidden);
})();
