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

  // Before start-up: the save as IndexedDB last held it.
  Module.outpostLoadSave = function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function (err) {
      if (err) console.error('outpost16: the save could not be read from IndexedDB (' + err + '); starting fresh');
      Module._outpost_start();
    });
  };

  // Writes what the data folder holds to IndexedDB; one sync at a time, and a
  // request during one runs another right after it, so the last state always lands.
  Module.outpostSync = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        Module.outpostSyncErrors++;
        console.error('outpost16: the save could not be written to IndexedDB: ' + err);
      } else {
        Module.outpostSyncs++;
      }
      if (again) {
        again = false;
        Module.outpostSync();
      }
    });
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

  Module.outpostStarted = function () { started = true; hook('onOutpostStarted'); };
  Module.outpostEnded = function () { hook('onOutpostEnded'); };
  Module.outpostFail = function (why) { hook('onOutpostFail', why); };

  // Hidden or closing: flush the store and sync; a phone may end the page without another word.
  function hidden() { if (started) Module._outpost_page_hidden(); }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
  window.addEventListener('pagehide', hidden);
})();
