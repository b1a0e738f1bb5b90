// web_test.js: the browser's Korvan in headless Chromium, driven through the DevTools Protocol
// (puppeteer-core): the page served by a static server of its own on a free port, played with the
// mouse and a finger as a player would, checked by the log lines on the console and the pixels of
// the canvas.
// Usage: node web_test.js PAGE_DIRECTORY LAYOUT_TABLE TEST   (TEST: one of the names below)
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { serve } = require("./serve.js");

const [pageDirectory, layoutTable, testName] = process.argv.slice(2);
const chromium = process.env.KORVAN_CHROMIUM || "/usr/bin/chromium";

// The layout table's values, as the game has them: small[name] and large[name].
const small = {}, large = {};
for (const match of fs.readFileSync(layoutTable, "utf8").matchAll(/VALUE\((\w+), (-?\d+), (-?\d+)\)/g)) {
  small[match[1]] = Number(match[2]);
  large[match[1]] = Number(match[3]);
}

function fail(why) {
  throw new Error(why);
}
const nap = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A browser with a profile of its own, kept across its pages and restarts.
async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions",
           "--disable-background-networking", "--disable-component-update"],
  });
}

// A page of the game: its log lines as they come, each request's address, and the calls that play.
class Game {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
    this.log = [];
    this.read = 0;
    this.foreign = [];
    this.errors = [];
    page.on("console", (message) => { if (message.type() === "log") this.log.push(message.text()); else if (process.env.KORVAN_WEB_DEBUG) console.error("console:", message.text()); });
    page.on("pageerror", (error) => this.errors.push(String(error)));
    page.on("request", (request) => {
      const url = request.url();
      if (!url.startsWith(origin + "/") && !url.startsWith("data:") && !url.startsWith("blob:"))
        this.foreign.push(url);
    });
  }

  async open(query = "") {
    this.log = [];
    this.read = 0;
    // The computer's moves as the tests know them: no variety, as the desktop's tests play.
    const seeded = (query ? query + "&" : "?") + "seed=0";
    await this.page.goto(this.origin + "/index.html" + seeded);
    await this.expect("Start Korvan 1.0.0...");
    await this.idle();
    this.layout = (await this.page.evaluate(() => Module.canvas.width)) === 800 ? large : small;
  }

  // The next log line after those read so far must be this one, within the time.
  async expect(line, timeout = 20000) {
    const until = Date.now() + timeout;
    for (;;) {
      if (this.errors.length) fail("the page failed: " + this.errors.join("; "));
      const at = this.log.indexOf(line, this.read);
      if (at >= 0) {
        this.read = at + 1;
        return;
      }
      if (Date.now() > until)
        fail(`no log line "${line}"; the log after the last read: ${JSON.stringify(this.log.slice(this.read))}` +
             (process.env.KORVAN_WEB_DEBUG ? JSON.stringify(this.log) : ""));
      await nap(20);
    }
  }

  // The next log line after those read that matches the pattern; returns it.
  async expectMatch(pattern, timeout = 20000) {
    const until = Date.now() + timeout;
    for (;;) {
      if (this.errors.length) fail("the page failed: " + this.errors.join("; "));
      const at = this.log.findIndex((line, i) => i >= this.read && pattern.test(line));
      if (at >= 0) {
        this.read = at + 1;
        return this.log[at];
      }
      if (Date.now() > until)
        fail(`no log line like ${pattern}; the log after the last read: ${JSON.stringify(this.log.slice(this.read))}`);
      await nap(20);
    }
  }

  // Keys as the desktop's, each once the game sits in its reader again.
  async press(key, times = 1, modifier = null) {
    for (let i = 0; i < times; i++) {
      if (modifier) await this.page.keyboard.down(modifier);
      await this.page.keyboard.press(key);
      if (modifier) await this.page.keyboard.up(modifier);
      await this.idle();
    }
  }

  // A page cannot quit: every way out loads it again, at the title.
  async reloaded() {
    await this.expect("Start Korvan 1.0.0...");
    await this.idle();
  }

  // The game sleeps in its reader with nothing queued: whatever was sent has been played.
  async idle() {
    await this.page.waitForFunction(() => window.Module && Module.wakeGame && SDL.events.length === 0,
                                    { timeout: 20000, polling: 20 });
  }

  // The page's point that shows pixel (x, y) of the game's picture.
  async point(x, y) {
    return this.page.evaluate((x, y) => {
      const canvas = Module.canvas, rect = canvas.getBoundingClientRect();
      return { x: rect.left + (x + 0.5) * rect.width / canvas.width,
               y: rect.top + (y + 0.5) * rect.height / canvas.height };
    }, x, y);
  }
  squareMiddle(x, y) {
    const l = this.layout;
    return [l.field_start_x + l.place_size * (x - 1) + (l.place_size >> 1),
            l.field_start_y + l.place_size * (y - 1) + (l.place_size >> 1)];
  }
  buttonMiddle(place) {
    const l = this.layout;
    return [l.button_x + place * (l.button_w + l.button_gap) + (l.button_w >> 1),
            l.button_y + (l.button_h >> 1)];
  }
  // The words of the main menu's entry 1 to 6.
  entryMiddle(entry) {
    const l = this.layout;
    return [l[`menu_arrow_${entry}_x`] + 40, l[`menu_arrow_${entry}_y`] + 6];
  }

  async click([x, y], button = "left") {
    const at = await this.point(x, y);
    await this.page.mouse.click(at.x, at.y, { button });
    await this.idle();
  }
  async drag(from, to) {
    const a = await this.point(...from), b = await this.point(...to);
    await this.page.mouse.move(a.x, a.y);
    await this.page.mouse.down();
    await this.page.mouse.move((a.x + b.x) / 2, (a.y + b.y) / 2);
    await this.page.mouse.move(b.x, b.y);
    await this.page.mouse.up();
    await this.idle();
  }
  async tap([x, y]) {
    const at = await this.point(x, y);
    await this.page.touchscreen.tap(at.x, at.y);
    await this.idle();
  }
  async touchDrag(from, to) {
    const a = await this.point(...from), b = await this.point(...to);
    await this.page.touchscreen.touchStart(a.x, a.y);
    await this.page.touchscreen.touchMove((a.x + b.x) / 2, (a.y + b.y) / 2);
    await this.page.touchscreen.touchMove(b.x, b.y);
    await this.page.touchscreen.touchEnd();
    await this.idle();
  }

  // The canvas's pixel, [r, g, b].
  async pixel([x, y]) {
    return this.page.evaluate((x, y) => Array.from(
      Module.canvas.getContext("2d").getImageData(x, y, 1, 1).data).slice(0, 3), x, y);
  }
  // The square's pixels, [r, g, b] after another.
  async square(x, y) {
    const l = this.layout;
    return this.page.evaluate((x, y, size) => Array.from(
      Module.canvas.getContext("2d").getImageData(x, y, size, size).data).filter((_, i) => i % 4 !== 3),
      l.field_start_x + l.place_size * (x - 1), l.field_start_y + l.place_size * (y - 1), l.place_size);
  }
  async squarePixel(x, y) {
    return this.pixel(this.squareMiddle(x, y));
  }
  // The middles of the two squares show the same colour.
  async showsLike(a, b, what) {
    const p = await this.squarePixel(...a), q = await this.squarePixel(...b);
    if (p.some((value, i) => Math.abs(value - q[i]) > 12))
      fail(`${what}: square ${a} shows ${p}, square ${b} ${q}`);
  }
  // What a new game's squares show in their middles: the colours that name what a square holds.
  async learnSquares() {
    this.kinds = { w: await this.squarePixel(2, 1), b: await this.squarePixel(1, 6),
                   ".": await this.squarePixel(1, 4), "-": await this.squarePixel(1, 1) };
  }
  // The board as it shows, a letter a square (w white man, b black man, . empty, - white square)
  // by the closest colour: the marks of the computer's move tint a square, nothing more.
  async board() {
    const rows = [];
    for (let y = 1; y <= 8; y++) {
      let row = "";
      for (let x = 1; x <= 8; x++) {
        const p = await this.squarePixel(x, y);
        let best = null, distance = Infinity;
        for (const [kind, q] of Object.entries(this.kinds)) {
          const d = p.reduce((sum, value, i) => sum + (value - q[i]) ** 2, 0);
          if (d < distance) { best = kind; distance = d; }
        }
        row += best;
      }
      rows.push(row);
    }
    return rows.join("/");
  }
  async file(name) {
    return this.page.evaluate((name) => {
      try { return FS.readFile(name, { encoding: "utf8" }); } catch (error) { return null; }
    }, name);
  }

  // The title clicked, then the menu's Return to Game, as after every start.
  async start() {
    await this.click(this.entryMiddle(6));
    await this.click(this.entryMiddle(1));
    await this.expect("Menu: Return to Game");
  }
}

// The same game as the desktop's with the mouse against the computer at level 2: white's
// (2,3) -> (3,4) and the computer's answer; the drag that follows is taken back.
const savedGame = "01010101\n10101010\n00010101\n00100000\n00000300\n30303000\n03030303\n30303030\n1886500";

// True when the browser's own context menu would open on a right click over the picture.
async function contextMenuOpens(game) {
  return game.page.evaluate(() => Module.canvas.dispatchEvent(
    new MouseEvent("contextmenu", { bubbles: true, cancelable: true, button: 2 })));
}

async function openedGame(browser, origin, viewport, options = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const game = new Game(page, origin);
  await game.open(options.query || "");
  return game;
}

// The opening that the desktop's mouse game plays, by clicks or taps, and its checks.
async function playOpening(game, press, drag) {
  await press(game.squareMiddle(2, 3));
  await press(game.squareMiddle(3, 4));
  await game.expect("Computer: [7,6] to [6,5]");
  await game.showsLike([3, 4], [4, 1], "the white man moved to (3,4)");
  await game.showsLike([2, 3], [1, 4], "the square (2,3) left empty");
  await press(game.buttonMiddle(1));
  await game.expect("Hint: [1,2] to [2,3]");
  await drag(game.squareMiddle(6, 3), game.squareMiddle(7, 4));
  await game.expect("Computer: [8,7] to [7,6]");
  await game.showsLike([7, 4], [4, 1], "the dragged man on (7,4)");
  await press(game.buttonMiddle(0));
  await game.expect("Game: Take back");
  await game.showsLike([6, 3], [4, 1], "the man back on (6,3)");
}

// A board a capture away: white's man on (3,4) takes black's on (4,5), landing on (5,6).
const captureGame = "01010101\n10101010\n00010101\n00100000\n00030000\n30300030\n03030303\n30303030\n1110000";

// The canvas's pixels, whole, as one string to compare.
async function canvasPixels(game) {
  return game.page.evaluate(() => {
    const canvas = Module.canvas;
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return text;
  });
}

// The configuration menu's row, opened from play by the right button and left to play again.
async function switchConfigRow(game, row, line) {
  const l = game.layout;
  await game.click([400, 300], "right");
  await game.click(game.entryMiddle(5));
  await game.expect("Menu: Config");
  await game.click([l[`config_arrow_x_${row}`] + 40, l[`config_arrow_y_${row}`] + 6]);
  await game.expect(line);
  await game.click([l.config_arrow_x_exit + 40, l.config_arrow_y_exit + 6]);
  await game.expect("Conf: Exit");
  await game.click(game.entryMiddle(1));
  await game.expect("Menu: Return to Game");
}

const tests = {
  // The mouse: clicks, a drag, the buttons beside the board, the right click's menu and a save;
  // every request to the page's own origin.
  async mouse(browser, server) {
    const game = await openedGame(browser, server.origin, { width: 1000, height: 700 });
    if (game.layout !== large) fail("a 1000 x 700 window did not get the 800 x 600 art");
    await game.start();
    await playOpening(game, (at) => game.click(at), (from, to) => game.drag(from, to));
    const shown = await contextMenuOpens(game);
    if (shown) fail("the browser's context menu would open over the game");
    await game.click([400, 300], "right");
    await game.click(game.entryMiddle(3));
    await game.expect("Menu: Save Game: OK!");
    const saved = await game.file("/keep/korvan.sav");
    if (saved !== savedGame) fail("korvan.sav holds " + JSON.stringify(saved));
    // The whole log, line for line as the desktop game writes it.
    const log = ["Start Korvan 1.0.0...", "Menu: Return to Game", "Computer: [7,6] to [6,5]",
                 "Hint: [1,2] to [2,3]", "Computer: [8,7] to [7,6]", "Game: Take back",
                 "Menu: Save Game: OK!"];
    if (game.log.join("\n") !== log.join("\n")) fail("the log: " + JSON.stringify(game.log));
    if (game.foreign.length) fail("requests to another origin: " + game.foreign.join(", "));
  },

  // A finger on a phone's screen: the small art, taps and a touch drag, no scrolling.
  async touch(browser, server) {
    const game = await openedGame(browser, server.origin,
                                  { width: 390, height: 700, hasTouch: true, isMobile: true });
    if (game.layout !== small) fail("a phone's screen did not get the 320 x 240 art");
    await game.tap(game.entryMiddle(6));
    await game.tap(game.entryMiddle(1));
    await game.expect("Menu: Return to Game");
    await playOpening(game, (at) => game.tap(at), (from, to) => game.touchDrag(from, to));
    const scrolled = await game.page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]);
    if (scrolled.join() !== "0,0,1") fail("the page scrolled or zoomed under the finger: " + scrolled);
  },

  // The desktop's keys in a computer game opened at ?level=1: a hint played and taken back, the
  // hint again and the computer's reply taken back, a save, the level changed in the
  // configuration menu, and Ctrl+Q back to the title.
  async keys(browser, server) {
    const game = await openedGame(browser, server.origin, { width: 1000, height: 700 },
                                  { query: "?level=1" });
    await game.press("Escape");
    await game.press("Enter");
    await game.expect("Menu: Return to Game");
    await game.press("h");
    const hint = await game.expectMatch(/^Hint: \[[1-8],[1-8]\] to \[[1-8],[1-8]\]$/);
    await game.press("Enter");
    await game.press("Backspace");
    await game.expect("Game: Take back");
    await game.press("h");
    await game.expect(hint);
    await game.press("Enter");
    await game.press("n");
    await game.expectMatch(/^Computer: \[[1-8],[1-8]\] to \[[1-8],[1-8]\]$/);
    await game.press("z", 1, "Control");
    await game.expect("Game: Take back");
    await game.press("Escape");
    await game.press("ArrowDown", 2);
    await game.press("Enter");
    await game.expect("Menu: Save Game: OK!");
    const newGame = "01010101\n10101010\n01010101\n00000000\n00000000\n30303030\n03030303\n30303030\n1880000";
    if ((await game.file("/keep/korvan.sav")) !== newGame) fail("the save does not hold the new game");
    // The game is in the save: nothing is kept, and after Ctrl+Q the title's START opens the menu.
    await game.page.keyboard.down("Control");
    await game.page.keyboard.press("q");
    await game.page.keyboard.up("Control");
    await game.reloaded();
    await game.press("Escape");
    await game.press("Enter");
    await game.expect("Menu: Return to Game");
    if (game.log.includes("Game: Resumed")) fail("a game in the save came back as a kept one");
    await game.press("Escape");
    await game.press("ArrowDown", 4);
    await game.press("Enter");
    await game.expect("Menu: Config");
    await game.press("Enter");
    await game.expect("Conf: Switch Mode to Singleplayer 2");
    await game.press("ArrowUp");
    await game.press("Enter");
    await game.expect("Conf: Exit");
    await game.press("ArrowUp", 4);
    await game.press("Enter");
    await game.expect("Menu: Return to Game");
    await game.press("h");
    await game.expect(hint);
    await game.press("Enter");
    // A changed game: Ctrl+Q leaves to the title, the game kept with its new level, and START
    // brings it back.
    await game.page.keyboard.down("Control");
    await game.page.keyboard.press("q");
    await game.page.keyboard.up("Control");
    await game.reloaded();
    await game.press("Escape");
    await game.expect("Game: Resumed");
    const panel = await game.page.evaluate(() => document.title);
    if (panel !== "Korvan (level 2)") fail("the page's title says " + JSON.stringify(panel));
  },

  // Saved, the page reloaded, the kept game back after START; a move more, then Load brings back
  // the saved board.
  async keep(browser, server) {
    let game = await openedGame(browser, server.origin, { width: 1000, height: 700 });
    await game.start();
    await game.learnSquares();
    const kinds = game.kinds;
    await game.click(game.squareMiddle(2, 3));
    await game.click(game.squareMiddle(3, 4));
    await game.expect("Computer: [7,6] to [6,5]");
    await game.click([400, 300], "right");
    await game.click(game.entryMiddle(3));
    await game.expect("Menu: Save Game: OK!");
    const saved = await game.board();
    await game.click(game.squareMiddle(6, 3));
    await game.click(game.squareMiddle(7, 4));
    await game.expect("Computer: [8,7] to [7,6]");
    const kept = await game.board();
    const files = await game.page.evaluate(() => FS.readdir("/keep"));
    if (!files.includes("korvan.resume") && !files.some((name) => name !== "korvan.sav" && name[0] !== "."))
      fail("no game kept beside the save: " + files);
    await game.page.waitForFunction(() => Module.filesStoring === 0, { timeout: 10000 });
    await game.page.close();
    // A browser started again: what IndexedDB holds is all that is left.
    await browser.close();
    browser = await launch(game.profile);
    game = await openedGame(browser, server.origin, { width: 1000, height: 700 });
    game.kinds = kinds;
    await game.click(game.entryMiddle(6));
    await game.expect("Game: Resumed");
    if ((await game.board()) !== kept) fail(`the kept game did not come back as it was left: ${kept}`);
    if (kept === saved) fail("the kept game is the saved one");
    await game.click(game.buttonMiddle(2));
    await game.click(game.entryMiddle(4));
    await game.expect("Menu: Load Game: OK!");
    const loaded = await game.board();
    if (loaded !== saved) fail(`Load did not bring back the saved board: ${loaded}, saved ${saved}`);
    // Exit Game leaves to the title, the game kept: START brings it back.
    await game.click(game.squareMiddle(6, 3));
    await game.click(game.squareMiddle(7, 4));
    await game.expect("Computer: [8,7] to [7,6]");
    const left = await game.board();
    await game.click(game.buttonMiddle(2));
    await game.click(game.entryMiddle(6));
    await game.expect("Menu: Exit Game");
    await game.reloaded();
    await game.click(game.entryMiddle(6));
    await game.expect("Game: Resumed");
    if ((await game.board()) !== left) fail("Exit Game did not keep the game");
    return browser;
  },

  // The window resized wide, then tall, and the layout switched by the configuration menu: the
  // picture fills the window in its shape each time, and a click on each corner square's middle
  // reaches that square, which the cursor's frame then shows.
  async window(browser, server) {
    const game = await openedGame(browser, server.origin, { width: 1000, height: 700 });
    await game.start();
    const corners = async (what) => {
      await game.page.waitForFunction(() => {
        const rect = Module.canvas.getBoundingClientRect();
        return Math.abs(rect.width * 3 - rect.height * 4) <= 4 &&
               (Math.abs(rect.width - innerWidth) <= 1 || Math.abs(rect.height - innerHeight) <= 1) &&
               rect.left >= -0.5 && rect.top >= -0.5 && rect.right <= innerWidth + 0.5 &&
               rect.bottom <= innerHeight + 0.5;
      }, { timeout: 5000 }).catch(() => fail(`${what}: the picture does not fill the window in its shape`));
      // A new game each time, so that every round's clicks find the same board.
      await game.click(game.buttonMiddle(2));
      await game.click(game.entryMiddle(2));
      await game.expect("Menu: New Game");
      const l = game.layout;
      for (const [x, y] of [[8, 8], [1, 8], [8, 1], [1, 1]]) {
        // The cursor's frame (or, on a white man, the chosen unit's) comes onto the square.
        const before = await game.square(x, y);
        await game.click(game.squareMiddle(x, y));
        const after = await game.square(x, y);
        const changed = before.filter((value, i) => Math.abs(value - after[i]) > 40).length / 3;
        if (changed < l.place_size * 2)
          fail(`${what}: a click on square (${x},${y}) did not reach it (${changed} pixels changed)`);
      }
    };
    for (const viewport of [{ width: 1500, height: 500 }, { width: 420, height: 1100 }]) {
      await game.page.setViewport(viewport);
      await corners(`${viewport.width} x ${viewport.height}`);
    }
    // Crisp at a whole multiple of the picture, smooth between.
    for (const [viewport, rendering] of [[{ width: 1600, height: 1200 }, "pixelated"],
                                         [{ width: 1500, height: 500 }, "auto"]]) {
      await game.page.setViewport(viewport);
      await game.page.waitForFunction((want) => getComputedStyle(Module.canvas).imageRendering === want,
                                      { timeout: 5000 }, rendering)
        .catch(() => fail(`${viewport.width} x ${viewport.height}: the picture is not drawn ${rendering}`));
    }
    // The right button in the bar beside the picture opens the game's menu, as on the desktop.
    await game.page.mouse.click(5, 250, { button: "right" });
    await game.idle();
    await game.click(game.entryMiddle(1));
    await game.expect("Menu: Return to Game");
    await game.click(game.buttonMiddle(2));
    await game.click(game.entryMiddle(5));
    await game.expect("Menu: Config");
    let l = game.layout;
    await game.click([l.config_arrow_x_resolution + 40, l.config_arrow_y_resolution + 6]);
    await game.expect("Conf: Switch Resolution to 320 * 240");
    if ((await game.page.evaluate(() => Module.canvas.width)) !== 320) fail("the layout did not switch");
    game.layout = l = small;
    await game.click([l.config_arrow_x_exit + 40, l.config_arrow_y_exit + 6]);
    await game.expect("Conf: Exit");
    await corners("the 320 x 240 layout in a 420 x 1100 window");
  },

  // A capture's sound reaches the page's audio: what the game queues on Web Audio, from the
  // player's first click on, is the capture's own samples on both channels, and the audio rests
  // once they have played. Switched off in the configuration menu, the same capture queues
  // nothing.
  async sound(browser, server) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 700 });
    await page.evaluateOnNewDocument(() => {
      window.queuedSound = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...rest) {
        if (this.buffer) window.queuedSound.push([0, 1].map((c) => Array.from(this.buffer.getChannelData(c))));
        return start.apply(this, rest);
      };
    });
    const game = new Game(page, server.origin);
    await game.open();
    await game.start();
    await page.evaluate((text) => FS.writeFile("/keep/korvan.sav", text), captureGame);
    await game.click([400, 300], "right");
    await game.click(game.entryMiddle(4));
    await game.expect("Menu: Load Game: OK!");
    if ((await page.evaluate(() => window.queuedSound.length)) !== 0) fail("a sound before any move");
    await game.click(game.squareMiddle(3, 4));
    await game.click(game.squareMiddle(5, 6));
    await game.expectMatch(/^Computer: /);
    const wav = fs.readFileSync(path.join(server.directory, "host/run/img/sounds/capture.wav"));
    const data = wav.indexOf("data") + 8;
    const want = [];
    for (let i = data; i + 1 < wav.length && want.length < 4096; i += 2) want.push(wav.readInt16LE(i) / 0x8000);
    await page.waitForFunction((n) => window.queuedSound.length * 1024 >= n, { timeout: 10000 }, want.length)
      .catch(() => fail("no sound was queued on the page's audio for the capture"));
    const queued = await page.evaluate(() => window.queuedSound);
    for (const channel of [0, 1]) {
      const got = queued.flatMap((buffer) => buffer[channel]).slice(0, want.length);
      const wrong = got.findIndex((value, i) => Math.abs(value - want[i]) > 1e-6);
      if (wrong >= 0) fail(`channel ${channel}, sample ${wrong}: ${got[wrong]}, the capture's is ${want[wrong]}`);
    }
    // Played out, the audio closes and its context is suspended: a waiting page plays nothing.
    await page.waitForFunction(() => !SDL.audio && SDL.audioContext.state === "suspended", { timeout: 5000 })
      .catch(() => fail("the page's audio still runs after the sounds have played"));
    await switchConfigRow(game, "sound", "Conf: Switch Sound Off");
    await game.click([400, 300], "right");
    await game.click(game.entryMiddle(4));
    await game.expect("Menu: Load Game: OK!");
    await nap(300);
    await page.evaluate(() => { window.queuedSound = []; });
    await game.click(game.squareMiddle(3, 4));
    await game.click(game.squareMiddle(5, 6));
    await game.expectMatch(/^Computer: /);
    await nap(300);
    if ((await page.evaluate(() => window.queuedSound.length)) !== 0) fail("sound off, a move was heard");
  },

  // A move slides in the page: half-way through, its man covers the corner between the two
  // squares. Once the computer's reply has slid too, the canvas is, pixel for pixel, the one that
  // the same moves leave with slides switched off (in a context of its own).
  async slide(browser, server) {
    const play = async (context, slides) => {
      const page = await context.newPage();
      await page.setViewport({ width: 1000, height: 700 });
      const game = new Game(page, server.origin);
      await game.open();
      await game.start();
      if (!slides) await switchConfigRow(game, "slides", "Conf: Switch Slides Off");
      await game.learnSquares();
      const l = game.layout;
      const corner = [l.field_start_x + 2 * l.place_size, l.field_start_y + 3 * l.place_size];
      // Each frame the browser paints: the corner, and a point of the light square (3,3) that
      // the man's square crosses but the man does not: it must show that square's colour in every frame.
      await page.evaluate(([x, y]) => {
        window.cornerSeen = [];
        const look = () => {
          const context = Module.canvas.getContext("2d");
          window.cornerSeen.push([context.getImageData(x, y, 1, 1).data, context.getImageData(x + 20, y - 20, 1, 1).data]
            .map((data) => Array.from(data).slice(0, 3)));
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }, corner);
      await game.click(game.squareMiddle(2, 3));
      await game.click(game.squareMiddle(3, 4));
      await game.expect("Computer: [7,6] to [6,5]");
      await game.idle();
      const seen = await page.evaluate(() => window.cornerSeen);
      const like = (p, q) => p.every((value, i) => Math.abs(value - q[i]) <= 24);
      const covered = seen.some(([p]) => like(p, game.kinds.w));
      const squared = seen.some(([, p]) => !like(p, game.kinds["-"]));
      return { pixels: await canvasPixels(game), covered, squared, frames: seen.length };
    };
    const sliding = await play(browser.defaultBrowserContext(), true);
    if (!sliding.covered) fail(`the man did not slide: ${sliding.frames} frames, none showed it half-way`);
    if (sliding.squared) fail("the man slid with its square around it");
    const other = await browser.createBrowserContext();
    const still = await play(other, false);
    if (still.covered) fail("slides off, the man still slid");
    if (sliding.pixels !== still.pixels) {
      let at = 0;
      while (sliding.pixels[at] === still.pixels[at]) at++;
      const pixel = Math.floor(at / 3), width = sliding.pixels.length / 3 / 600;
      fail(`the slid board differs from the still one, first at (${pixel % width},${Math.floor(pixel / width)})`);
    }
  },

  // The record in the page: the move list beside the board shows the first move once it is
  // made; Ctrl+S downloads the game as a PDN file, Ctrl+O opens it back through the page's file
  // picker after a new game, the same board, and Home and End step through it.
  async record(browser, server) {
    const game = await openedGame(browser, server.origin, { width: 1000, height: 700 });
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "korvan-web-downloads-"));
    try {
      const session = await game.page.createCDPSession();
      await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await game.start();
      await game.learnSquares();
      const start = await game.board();
      const l = game.layout;
      // The list's first line of moves, under its heading.
      const firstLine = () => game.page.evaluate((x, y, w) => Array.from(
        Module.canvas.getContext("2d").getImageData(x, y, w, 20).data).join(), l.list_x + 4, l.list_y + 26, l.list_w - 8);
      const empty = await firstLine();
      await game.click(game.squareMiddle(2, 3));
      await game.click(game.squareMiddle(3, 4));
      await game.expect("Computer: [7,6] to [6,5]");
      await game.idle();
      if ((await firstLine()) === empty) fail("the move list shows no move after the first");
      const played = await game.board();
      await game.press("s", 1, "Control");
      const saved = await game.expectMatch(/^PDN: Save \/tmp\/korvan-[0-9-]+\.pdn: OK!$/);
      const name = /korvan-[0-9-]+\.pdn/.exec(saved)[0];
      const file = path.join(downloads, name);
      for (let i = 0; i < 200 && !fs.existsSync(file); i++) await nap(50);
      if (!fs.existsSync(file)) fail(`no ${name} downloaded: ${fs.readdirSync(downloads)}`);
      const text = fs.readFileSync(file, "utf8");
      if (!/\[GameType "/.test(text) || !/1\. \d+-\d+ \d+-\d+/.test(text)) fail("the PDN file holds " + JSON.stringify(text));
      await game.press("n", 1, "Control");
      if ((await game.board()) !== start) fail("Ctrl+N did not start a new game");
      const chooser = game.page.waitForFileChooser({ timeout: 10000 });
      await game.page.keyboard.down("Control");
      await game.page.keyboard.press("o");
      await game.page.keyboard.up("Control");
      await (await chooser).accept([file]);
      await game.expect(`PDN: Open /tmp/${name}: OK!`);
      await game.idle();
      if ((await game.board()) !== played) fail(`the opened game shows ${await game.board()}, saved ${played}`);
      await game.press("Home");
      if ((await game.board()) !== start) fail("Home did not step to the game's start");
      await game.press("End");
      if ((await game.board()) !== played) fail("End did not step to the game's end");
      // The picker closed without a file: nothing changes, and the game plays on.
      const closed = game.page.waitForFileChooser({ timeout: 10000 });
      await game.page.keyboard.down("Control");
      await game.page.keyboard.press("o");
      await game.page.keyboard.up("Control");
      await (await closed).cancel();
      await game.expect("PDN: Open: Failed!", 10000);
      await game.idle();
      if ((await game.board()) !== played) fail("a picker closed without a file changed the board");
    } finally {
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  },

  // Opened with ?side=black&board=turned: the computer, white, opens without a click, and white
  // stands at the bottom. F turns the board back; X gives the player white, and the computer,
  // black now and to move, answers at once.
  async side(browser, server) {
    const game = await openedGame(browser, server.origin, { width: 1000, height: 700 },
                                  { query: "?side=black&board=turned" });
    await game.start();
    await game.expectMatch(/^Computer: \[[1-8],[1-8]\] to \[[1-8],[1-8]\]$/);
    await game.idle();
    // Turned, the square drawn bottom left is white's (8,1), and the one top left black's (8,7).
    const bottom = await game.squarePixel(1, 8), top = await game.squarePixel(1, 2);
    await game.press("f");
    await game.expect("Game: Black at the bottom");
    await game.learnSquares();
    const like = (p, q) => p.every((value, i) => Math.abs(value - q[i]) <= 12);
    if (!like(bottom, game.kinds.w) || !like(top, game.kinds.b))
      fail(`the turned board did not show white at the bottom: ${bottom} and ${top}`);
    await game.press("x");
    await game.expect("Game: You play white");
    await game.expectMatch(/^Computer: \[[1-8],[1-8]\] to \[[1-8],[1-8]\]$/);
  },

  // Storage refused (as a private window may): one line says so, and the game plays and saves on.
  async storage(browser, server) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 700 });
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { value: { open() { throw new DOMException("refused", "SecurityError"); } } });
    });
    const game = new Game(page, server.origin);
    await game.open();
    const notice = await page.evaluate(() => {
      const line = document.getElementById("notice");
      return getComputedStyle(line).display === "none" ? "" : line.textContent;
    });
    if (notice !== "This browser keeps no games: a save lasts while the page is open.") fail("no line says the storage is refused: " + JSON.stringify(notice));
    await game.start();
    await game.click(game.squareMiddle(2, 3));
    await game.click(game.squareMiddle(3, 4));
    await game.expect("Computer: [7,6] to [6,5]");
    await game.click([400, 300], "right");
    await game.click(game.entryMiddle(3));
    await game.expect("Menu: Save Game: OK!");
  },

  // Storage cleared under the page (its connection closed, its database gone): one line says so,
  // the next write keeps the games there again, and the kept game comes back after a reload.
  async cleared(browser, server) {
    const game = await openedGame(browser, server.origin, { width: 1000, height: 700 });
    await game.start();
    await game.click(game.squareMiddle(2, 3));
    await game.click(game.squareMiddle(3, 4));
    await game.expect("Computer: [7,6] to [6,5]");
    await game.page.waitForFunction(() => Module.filesStoring === 0);
    await game.page.evaluate(() => new Promise((resolve, reject) => {
      IDBFS.dbs["/keep"].close();
      const deleting = indexedDB.deleteDatabase("/keep");
      deleting.onsuccess = resolve;
      deleting.onerror = deleting.onblocked = () => reject(new Error("the database stayed"));
    }));
    await game.click(game.squareMiddle(6, 3));
    await game.click(game.squareMiddle(7, 4));
    await game.expect("Computer: [8,7] to [7,6]");
    await game.page.waitForFunction(() => Module.filesStoring === 0);
    const notice = await game.page.evaluate(() => document.getElementById("notice").textContent);
    if (notice !== "The browser cleared Korvan's storage: the games are kept there again.")
      fail("no line says the storage was cleared: " + JSON.stringify(notice));
    await game.open();
    await game.click(game.entryMiddle(6));
    await game.expect("Game: Resumed");
  },

  // A new build replaces the old files on the next visit; offline after one visit, with the
  // server gone, the page loads from its own store (the new build's) and plays.
  async offline(browser, server) {
    let game = await openedGame(browser, server.origin, { width: 1000, height: 700 });
    const stored = (build) => game.page.waitForFunction(async (build) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === "korvan-" + build;
    }, { timeout: 20000 }, build);
    const worker = fs.readFileSync(path.join(server.directory, "service-worker.js"), "utf8");
    const build = /var BUILD = "(\w+)"/.exec(worker)[1];
    await stored(build).catch(() => fail("the page's files are not stored as build " + build));
    // Installable, as the browser judges it: the manifest, its icons and the worker.
    const session = await game.page.createCDPSession();
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length)
      fail("the page cannot be installed: " + JSON.stringify(installabilityErrors));
    // The next build: another page.js, and the worker that names it.
    fs.appendFileSync(path.join(server.directory, "page.js"), "\nwindow.korvanNextBuild = true;\n");
    fs.writeFileSync(path.join(server.directory, "service-worker.js"),
                     worker.replace(`var BUILD = "${build}"`, 'var BUILD = "next"'));
    await game.open();
    if (!(await game.page.evaluate(() => window.korvanNextBuild)))
      fail("the next visit did not get the new build's page");
    await stored("next").catch(() => fail("the new build's worker did not replace the old store"));
    await server.stop();
    await game.open();
    if (!(await game.page.evaluate(() => window.korvanNextBuild)))
      fail("offline, the page is not the new build's");
    await game.start();
    await game.click(game.squareMiddle(2, 3));
    await game.click(game.squareMiddle(3, 4));
    await game.expect("Computer: [7,6] to [6,5]");
  },
};

(async () => {
  const test = tests[testName];
  if (!test) {
    console.error(`Usage: web_test.js PAGE_DIRECTORY LAYOUT_TABLE ${Object.keys(tests).join("|")}`);
    process.exit(2);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "korvan-web-"));
  // The offline test changes the page's files: it serves a copy.
  let served = path.resolve(pageDirectory), copy = null;
  if (testName === "offline") {
    served = copy = fs.mkdtempSync(path.join(os.tmpdir(), "korvan-web-page-"));
    fs.cpSync(path.resolve(pageDirectory), served, { recursive: true,
      filter: (file) => !/\/(host|objects)$/.test(file) });
  }
  const server = await serve(served);
  server.directory = served;
  let browser = await launch(profile);
  let status = 0;
  try {
    Game.prototype.profile = profile;
    browser = (await test(browser, server)) || browser;
    console.log(`web ${testName}: passed`);
  } catch (error) {
    console.error(`web ${testName}: FAILED: ${error.message}`);
    status = 1;
  }
  await browser.close().catch(() => {});
  await server.stop().catch(() => {});
  if (!process.env.KORVAN_WEB_DEBUG) fs.rmSync(profile, { recursive: true, force: true });
  if (copy) fs.rmSync(copy, { recursive: true, force: true });
  process.exit(status);
})();
