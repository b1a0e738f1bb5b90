// serve.js: the page's files served as plain static files on 127.0.0.1, on a free port of the
// system's choosing; stop() ends it. Every request's path is noted in requests, and in served
// each answer: the path, its file and its status (200, or 304 for a copy the browser holds).
"use strict";
const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".ttf": "font/ttf", ".png": "image/png",
  ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
};

async function serve(directory) {
  const requests = [];
  const served = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    requests.push(url.pathname);
    let file = path.join(directory, decodeURIComponent(url.pathname));
    if (!file.startsWith(directory)) { response.writeHead(403); response.end(); return; }
    if (file.endsWith("/")) file += "index.html";
    fs.stat(file, (error, status) => {
      if (error || !status.isFile()) { response.writeHead(404); response.end(); return; }
      // As any static server: a copy the browser holds is confirmed by its tag (the file's time
      // and size) or its date, not sent again.
      const modified = new Date(Math.floor(status.mtimeMs / 1000) * 1000);
      const tag = `"${Math.floor(status.mtimeMs * 1000).toString(16)}-${status.size.toString(16)}"`;
      const match = request.headers["if-none-match"];
      const since = Date.parse(request.headers["if-modified-since"] || "");
      if (match ? match === tag : since >= modified.getTime()) {
        served.push({ path: url.pathname, file, status: 304 });
        response.writeHead(304);
        response.end();
        return;
      }
      served.push({ path: url.pathname, file, status: 200 });
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache", "Last-Modified": modified.toUTCString(),
                                "ETag": tag });
      fs.createReadStream(file).pipe(response);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const sockets = new Set();
  server.on("connection", (socket) => { sockets.add(socket); socket.on("close", () => sockets.delete(socket)); });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    served,
    stop: () => new Promise((resolve) => { for (const s of sockets) s.destroy(); server.close(resolve); }),
  };
}

module.exports = { serve };
