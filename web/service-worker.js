// service-worker.js: keeps the page's files, so that once visited Korvan plays offline. Each
// build names its own store (scripts/web writes the build's name and files below): a new build's
// worker fills its store and drops the older ones. The network is asked first, so that a new
// build's files come on the next visit; the store answers when it cannot be reached.
"use strict";
var BUILD = "@BUILD@";
var FILES = [@FILES@];
var STORE = "korvan-" + BUILD;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(STORE).then(function (store) {
    // Confirmed with the server, so that a file the page has just fetched is not sent again.
    return store.addAll(FILES.map(function (file) { return new Request(file, { cache: "no-cache" }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("korvan-") === 0 && name !== STORE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(fetch(request).catch(function () {
    return caches.open(STORE).then(function (store) {
      return store.match(request, { ignoreSearch: true }).then(function (found) {
        return found || store.match("index.html");
      });
    });
  }));
});
