// The page around the browser game: it checks that the browser can run it, shows a loading bar
// while the game downloads, keeps the saves in IndexedDB, starts the sound and the motion sensor
// on the first touch, and registers the worker that keeps the game for offline play.
'use strict';

(function () {
  const cover = document.getElementById('cover');
  const statusLine = document.getElementById('status');
  const detailLine = document.getElementById('detail');
  const barFill = document.getElementById('bar-fill');

  // SDL keeps every app's preferences folder (where the game's store lives) under this folder.
  const kSaveRoot = '/libsdl';
  // The query parameters that pass on to the game as its command-line options.
  const kOptions = ['clock', 'lang', 'seed'];

  // The page's own lines, in the language the game starts in: `?lang=`, else the browser's first.
  const kTexts = {
    en: {
      loading: 'Loading the calendar\u2026',
      offline: 'You are offline, and the game is not stored on this device yet. Connect once and reload.',
      noDownload: 'The game could not be downloaded. Please check the connection and reload the page.',
      noWasm: 'This browser cannot run WebAssembly, which the game needs. Please open it in a current browser.',
      noWebgl: 'This browser has no WebGL 2 (or it is switched off), which the game needs to draw.',
      noStart: 'The game could not start.',
      stoppedEarly: 'The game stopped before it could start.',
      internalError: 'The game stopped after an internal error. Please reload the page.',
    },
    de: {
      loading: 'Der Kalender wird geladen\u2026',
      offline: 'Du bist offline, und das Spiel ist noch nicht auf diesem Ger\u00e4t gespeichert. Verbinde dich einmal und lade die Seite neu.',
      noDownload: 'Das Spiel konnte nicht geladen werden. Bitte pr\u00fcfe die Verbindung und lade die Seite neu.',
      noWasm: 'Dieser Browser kann kein WebAssembly ausf\u00fchren, das das Spiel braucht. Bitte \u00f6ffne es in einem aktuellen Browser.',
      noWebgl: 'Dieser Browser hat kein WebGL 2 (oder es ist ausgeschaltet), das das Spiel zum Zeichnen braucht.',
      noStart: 'Das Spiel konnte nicht starten.',
      stoppedEarly: 'Das Spiel wurde beendet, bevor es starten konnte.',
      internalError: 'Das Spiel wurde nach einem internen Fehler beendet. Bitte lade die Seite neu.',
    },
  };
  const language = (function () {
    const asked = new URLSearchParams(location.search).get('lang') ||
      (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return asked.toLowerCase().startsWith('de') ? 'de' : 'en';
  })();
  const texts = kTexts[language];
  document.documentElement.lang = language;
  statusLine.textContent = texts.loading;

  let running = false; // the game has drawn its first frame
  let stopped = false; // a failure was shown; later ones keep the first message
  let lastError = ''; // the game's last error line, for a start that failed

  function fail(message, detail) {
    console.error('page: ' + message + (detail ? ' (' + detail + ')' : ''));
    if (stopped) return;
    stopped = true;
    cover.classList.remove('gone', 'waiting');
    cover.classList.add('failed');
    statusLine.textContent = message;
    detailLine.textContent = detail || '';
  }

  function failedDownload(detail) {
    fail(navigator.onLine === false
      ? texts.offline
      : texts.noDownload, detail);
  }

  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return texts.noWasm;
    if (!document.createElement('canvas').getContext('webgl2'))
      return texts.noWebgl;
    return null;
  }

  function gameArguments() {
    const query = new URLSearchParams(location.search);
    const args = [];
    for (const name of kOptions) {
      const value = query.get(name);
      if (value !== null) args.push('--' + name, value);
    }
    return args;
  }

  // "Downloading data... (1234/5678)" from the data package loader.
  function showStatus(text) {
    const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (!progress || Number(progress[2]) <= 0) return;
    cover.classList.remove('waiting');
    barFill.style.width = Math.min(100, (100 * Number(progress[1])) / Number(progress[2])) + '%';
  }

  function firstFrame() {
    running = true;
    Module.postMainLoop = null;
    barFill.style.width = '100%';
    cover.classList.add('gone');
    console.log('page: first frame after ' + Math.round(performance.now()) + ' ms');
  }

  // The store's commits arrive in bursts; one copy runs at a time and a last one follows it.
  let syncing = false;
  let syncAgain = false;
  function syncSaves() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('page: the saves could not be written to IndexedDB: ' + error);
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      } else if (!error) {
        console.log('page: saves written');
      }
    });
  }

  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(kSaveRoot);
    FS.mount(FS.filesystems.IDBFS, {}, kSaveRoot);
    // The game opens its store in main(), which waits for this dependency.
    Module.addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) console.error('page: the saves could not be read from IndexedDB: ' + error);
      Module.removeRunDependency('saves');
    });
  }

  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }

  function onMotion(event) {
    const a = event.accelerationIncludingGravity;
    if (!running || !a || a.x === null || a.y === null || a.z === null) return;
    Module._yb_device_motion(a.x, a.y, a.z, screenAngle());
  }

  // Some browsers give the motion sensor only after the player allowed it, asked from a tap.
  const motionNeedsPermission = typeof DeviceMotionEvent !== 'undefined' &&
    typeof DeviceMotionEvent.requestPermission === 'function';

  function startMotion() {
    if (!motionNeedsPermission) return;
    DeviceMotionEvent.requestPermission().then(function (answer) {
      if (answer === 'granted') window.addEventListener('devicemotion', onMotion);
    }, function (error) {
      console.error('page: no motion sensor: ' + error);
    });
  }

  // Browsers hold sound back until the player touches the page.
  const kGestures = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
  let motionAsked = false;
  function onGesture(event) {
    // The permission prompt wants a finished touch; phones that ask have touch screens.
    if (!motionAsked && event.type === 'touchend') {
      motionAsked = true;
      startMotion();
    }
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if ((motionAsked || !motionNeedsPermission) && audio && audio.state === 'running')
      for (const type of kGestures) window.removeEventListener(type, onGesture, true);
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.error('page: no offline copy: ' + error);
    });
  }

  const missing = missingFeature();
  if (missing) {
    fail(missing);
    return;
  }

  window.addEventListener('error', function (event) {
    const text = String(event.message || event.error || '');
    if (/NetworkError|: https?:|fetch/i.test(text)) failedDownload(text);
    else if (!running) fail(texts.noStart, text);
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (!running) fail(texts.noStart, String(event.reason));
  });
  for (const type of kGestures) window.addEventListener(type, onGesture, true);
  if (!motionNeedsPermission) window.addEventListener('devicemotion', onMotion);

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: gameArguments(),
    preRun: [mountSaves],
    postMainLoop: firstFrame,
    setStatus: showStatus,
    ybSyncSaves: syncSaves,
    // main() returned without starting the game: the log's last error line says why.
    ybStopped: function (status) {
      fail(texts.stoppedEarly, lastError || 'exit status ' + status);
    },
    // The game's log, error lines included, comes on stdout.
    print: function (text) {
      if (text.startsWith('error: ')) {
        lastError = text.slice(7);
        console.error(text);
      } else {
        console.log(text);
      }
    },
    printErr: function (text) {
      console.error(text);
    },
    onAbort: function (what) {
      const text = String(what);
      if (/fetch|wasm|download/i.test(text) && !running) failedDownload(text);
      else fail(texts.internalError, text);
    },
  };

  const script = document.createElement('script');
  script.src = 'yulebox.js';
  script.async = true;
  script.onerror = function () {
    failedDownload('yulebox.js did not arrive');
  };
  document.body.appendChild(script);
  window.addEventListener('load', registerWorker);
})();
