// pre.js: the game's files in the browser: the pictures under /korvan/img, the games kept in the
// browser's storage under /keep, written through at once after each change.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  // emscripten 3.1.6's file system keeps a file that a rename replaced in its table of names:
  // once the new file is removed, the replaced one would come back by its name, as the kept game
  // of turns before. The replaced file leaves the table with the rename.
  var renameFile = FS.rename;
  FS.rename = function (from, to) {
    var replaced = null;
    try {
      replaced = FS.lookupPath(to).node;
    } catch (error) {
    }
    renameFile(from, to);
    if (replaced && !FS.isDir(replaced.mode) && FS.lookupPath(to).node !== replaced)
      FS.hashRemoveNode(replaced);
  };
  ENV["KORVAN_COMPUTER"] = Module["level"] || "2";
  if (Module["side"]) ENV["KORVAN_SIDE"] = Module["side"];
  if (Module["board"]) ENV["KORVAN_BOARD"] = Module["board"];
  if (Module["seed"]) ENV["KORVAN_SEED"] = Module["seed"];
  FS.mkdirTree("/korvan/img/320x240");
  FS.mkdirTree("/korvan/img/800x600");
  // The canvas draws text by the font's name: the font file itself is the page's, not read here.
  FS.writeFile("/korvan/img/320x240/font.ttf", "");
  FS.writeFile("/korvan/img/800x600/font.ttf", "");
  FS.chdir("/korvan");
  FS.mkdir("/keep");
  // The storage is "kept" once it has answered, "refused" once it has not; each change the page
  // says in one line (page.js), and the game plays on either way.
  var storage = "asked";
  function say(line) {
    if (Module["storageLine"]) Module["storageLine"](line);
  }
  function refuse(error) {
    if (storage === "refused") return;
    storage = "refused";
    console.warn("Korvan: the browser's storage: " + error);
    say("This browser keeps no games: a save lasts while the page is open.");
  }
  var mounted = false;
  try {
    FS.mount(IDBFS, {}, "/keep");
    mounted = true;
  } catch (error) {
    refuse(error);
  }
  if (mounted) {
    addRunDependency("keep");
    try {
      FS.syncfs(true, function (error) {
        if (error) refuse(error);
        else storage = "kept";
        removeRunDependency("keep");
      });
    } catch (error) {
      refuse(error);
      removeRunDependency("keep");
    }
  }
  // How many writes to the storage are under way.
  Module["filesStoring"] = 0;
  function store(again) {
    Module["filesStoring"]++;
    try {
      FS.syncfs(false, function (error) {
        Module["filesStoring"]--;
        if (!error) {
          if (again) say("The browser cleared Korvan's storage: the games are kept there again.");
          return;
        }
        // Storage that the browser cleared under the page has closed the page's connection to
        // it: once more, on a new one, which writes every file afresh.
        if (!again && storage === "kept") {
          delete IDBFS.dbs["/keep"];
          store(true);
        } else {
          refuse(error);
        }
      });
    } catch (error) {
      Module["filesStoring"]--;
      refuse(error);
    }
  }
  Module["storeFiles"] = function () {
    if (mounted && storage !== "refused") store(false);
  };
  // A page cannot quit: the game's way out loads it again once its files are stored.
  Module["reloadPage"] = function () {
    if (Module["filesStoring"] > 0)
      setTimeout(Module["reloadPage"], 10);
    else
      window.location.reload();
  };
  // The audio context is made at the player's first click, tap or key, when a browser lets it
  // start, and suspended until a sound plays (sound.cpp), so that the first sound costs the game
  // no time to make it.
  function readyAudio() {
    ["mousedown", "touchstart", "keydown"].forEach(function (type) {
      window.removeEventListener(type, readyAudio, true);
    });
    try {
      var Context = window["AudioContext"] || window["webkitAudioContext"];
      if (Context && !SDL.audioContext) {
        SDL.audioContext = new Context();
        SDL.audioContext.suspend().catch(function () {});
      }
    } catch (error) {
    }
  }
  ["mousedown", "touchstart", "keydown"].forEach(function (type) {
    window.addEventListener(type, readyAudio, true);
  });
  // The text is drawn only once its font is there.
  if (document.fonts && document.fonts.load) {
    addRunDependency("font");
    document.fonts.load('16px "font.ttf"').then(function () { removeRunDependency("font"); },
                                                function () { removeRunDependency("font"); });
  }
});
