// The page's offline copy: a service worker (service_worker.js, written at
// build time) keeps every file of the site, so that a visit without the
// network plays as one with it. Served as plain files or from file://,
// where there are no service workers, the page is the same without it.
'use strict';

if ('serviceWorker' in navigator && window.location.protocol !== 'file:') {
  // Once the page has loaded and shown its first frame: a worker's install
  // fetches every file of the site again, and its update check a file
  // more, none of which the first frame should wait behind.
  const loaded = new Promise((resolve) => window.addEventListener('load', resolve));
  const shown = new Promise((resolve) => window.addEventListener('quorblix-first-frame', resolve));
  Promise.all([loaded, shown]).then(() => {
    // Every visit asks for the worker again: a new build's worker installs
    // then, with its cache.
    navigator.serviceWorker.register('service_worker.js').then((registration) => registration.update())
      .catch(() => {});
  });
}
