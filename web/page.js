// page.js: the page around the game: its picture fitted to the window, the layout and level it
// starts with, the game woken by input, and the page kept for offline play.
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var fitStyle = document.getElementById("fit");
  var notice = document.getElementById("notice");

  // The picture fills the window, its shape kept: crisp at whole multiples, smooth between.
  function fit() {
    var w = canvas.width, h = canvas.height;
    if (!w || !h) return;
    var ratio = window.devicePixelRatio || 1;
    var across = Math.floor(window.innerWidth * ratio), down = Math.floor(window.innerHeight * ratio);
    var fw, fh;
    if (across * h <= down * w) { fw = across; fh = Math.floor(h * across / w); }
    else { fh = down; fw = Math.floor(w * down / h); }
    fw = Math.max(fw, 1); fh = Math.max(fh, 1);
    var sharp = fw % w === 0 && fh % h === 0;
    fitStyle.textContent = "#canvas{width:" + fw / ratio + "px;height:" + fh / ratio + "px;left:" +
      Math.floor((across - fw) / 2) / ratio + "px;top:" + Math.floor((down - fh) / 2) / ratio +
      "px;image-rendering:" + (sharp ? "pixelated" : "auto") + "}";
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  // The configuration menu's switch of layout gives the canvas another size.
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });

  // The game sleeps between presses: any input, or a change of the window, wakes it once the
  // browser's SDL has queued the event.
  function wake() {
    setTimeout(function () { if (Module.wakeGame) Module.wakeGame(); }, 0);
  }
  ["keydown", "keyup", "mousedown", "mouseup", "mousemove", "touchstart", "touchmove", "touchend",
   "touchcancel", "wheel", "resize", "focus", "blur"].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });
  // The right button opens the game's menu, never the browser's; pressed in the bars beside the
  // picture, it reaches the game as on the desktop.
  document.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  document.addEventListener("mousedown", function (event) {
    if (event.target !== canvas && event.button === 2) {
      canvas.dispatchEvent(new MouseEvent("mousedown", event));
      canvas.dispatchEvent(new MouseEvent("mouseup", event));
    }
  });

  // ?level=N: the computer's level, 2 unless asked (0 for two players at one screen);
  // ?side=black: the player plays black, the computer white and first; ?board=turned: white at
  // the bottom; ?seed=N: the computer's variety played again from that seed (0: none). Anything
  // else is the game's default, as an unset switch is.
  var query = new URLSearchParams(window.location.search);
  var asked = query.get("level");
  var level = /^[0-5]$/.test(asked || "") ? asked : "2";
  var side = query.get("side") === "black" ? "black" : "";
  var board = query.get("board") === "turned" ? "turned" : "";
  var seed = query.get("seed") || "";
  if (!/^[0-9]{1,10}$/.test(seed) || Number(seed) > 4294967295)
    seed = "";
  // The 800 x 600 art where the window holds it, the 320 x 240 art on a small screen.
  var large = window.innerWidth >= 800 && window.innerHeight >= 600;

  // One line over the top of the page, which a click or a tap puts away.
  function say(line) {
    notice.textContent = line;
    notice.style.display = "block";
  }
  notice.addEventListener("click", function () { notice.style.display = "none"; });

  window.Module = {
    canvas: canvas,
    arguments: large ? ["800x600"] : [],
    level: level,
    side: side,
    board: board,
    seed: seed,
    // The sounds are the game's to read, as samples: the browser decodes none as the page loads.
    noAudioDecoding: true,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    storageLine: say,
    setStatus: function () {},
    postRun: [fit]
  };

  // Offline once visited, and installable.
  if ("serviceWorker" in navigator && window.location.protocol !== "file:")
    navigator.serviceWorker.register("service-worker.js").catch(function () {});
})();
