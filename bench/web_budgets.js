// web_budgets.js: the browser's budgets, measured (scripts/web-benchmark builds what it reads).
//   node web_budgets.js DIRECTORY REPEATS
// DIRECTORY holds web_move (native), web_move.html with its files (the same searches built by
// emscripten) and page/, the page as scripts/web builds it.
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");
const { serve } = require("../tests/web/serve.js");

const [directory, repeats] = process.argv.slice(2);
const chromium = process.env.KORVAN_CHROMIUM || "/usr/bin/chromium";
const nap = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function times(lines) {
  const found = {};
  for (const line of lines) {
    const match = /^move (\d+): ([\d.]+) ms \(median of \d+; ([^;]+);/.exec(line);
    if (match) found[match[1]] = { ms: Number(match[2]), name: match[3] };
  }
  return found;
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "korvan-budget-"));
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
    userDataDir: profile, args: ["--no-sandbox", "--disable-gpu", "--no-first-run"] });
  return { browser, done: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

(async () => {
  const server = await serve(path.resolve(directory));

  // A level-3 move: natively, then in the page, one after the other on the same positions.
  const native = times(execFileSync(path.join(directory, "web_move"), [repeats]).toString().split("\n"));
  let { browser, done } = await launch();
  let page = await browser.newPage();
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  await page.goto(`${server.origin}/web_move.html`);
  const until = Date.now() + 600000;
  while (!lines.includes("moves timed") && Date.now() < until) await nap(100);
  const web = times(lines);
  await done();
  console.log("A level-3 move, black to move (median of " + repeats + "):");
  console.log("  position                                          native    page    page/native");
  let nativeSum = 0, webSum = 0;
  for (const key of Object.keys(native)) {
    const a = native[key], b = web[key];
    nativeSum += a.ms;
    webSum += b ? b.ms : NaN;
    console.log(`  ${a.name.padEnd(48)} ${a.ms.toFixed(1).padStart(7)} ms ${b ? b.ms.toFixed(1).padStart(7) : "     ?"} ms  ${b ? (b.ms / a.ms).toFixed(2) : "?"}`);
  }
  console.log(`  all positions                                    ${nativeSum.toFixed(1).padStart(7)} ms ${webSum.toFixed(1).padStart(7)} ms  ${(webSum / nativeSum).toFixed(2)} (budget 1.30)`);

  // A first visit: every file the server sent, as gzip -9 would send it; the time to the title.
  ({ browser, done } = await launch());
  page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700 });
  server.served.length = 0;
  await page.goto(`${server.origin}/page/index.html`);
  await page.waitForFunction(() => window.Module && Module.wakeGame, { polling: 5, timeout: 60000 });
  const title = await page.evaluate(() => performance.now());
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).some((name) => name.startsWith("korvan-")));
  await nap(1000);
  let plain = 0, gzipped = 0;
  const sent = server.served.filter((answer) => answer.status === 200);
  for (const answer of sent) {
    const bytes = fs.readFileSync(answer.file);
    plain += bytes.length;
    gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  const again = server.served.filter((answer) => answer.status === 304).length;
  console.log(`A first visit downloads ${(gzipped / 1e6).toFixed(2)} MB gzipped (${(plain / 1e6).toFixed(2)} MB plain, ` +
              `${sent.length} files; ${again} confirmed unchanged; budget 2.5 MB)`);
  console.log(`The title shows ${title.toFixed(0)} ms after the page is asked for, on the first visit`);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.wakeGame, { polling: 5, timeout: 60000 });
  console.log(`and ${(await page.evaluate(() => performance.now())).toFixed(0)} ms on the next`);

  // Waiting: the board shown, the game in its reader, nothing pressed for ten seconds.
  const rect = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  await page.mouse.click(rect[0] + rect[2] * 280 / 800, rect[1] + rect[3] * 331 / 600);
  await nap(500);
  await page.mouse.click(rect[0] + rect[2] * 280 / 800, rect[1] + rect[3] * 331 / 600);
  await nap(1500);
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const busy = async () => (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const before = await busy(), start = Date.now();
  await nap(10000);
  const share = (await busy() - before) / ((Date.now() - start) / 1000);
  console.log(`Waiting for a move costs ${(share * 100).toFixed(2)} % of a core (the page's main thread; budget 1 %)`);
  await done();
  await server.stop();
})();
