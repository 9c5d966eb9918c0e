// The page keeps itself for play with the network off: a service worker
// (service_worker.js, written by the build) keeps every file of one build
// in one cache. It is registered once the game's first picture is shown,
// so that it never slows the start. A newer build's worker fetches and
// checks its files in the background, then takes over when this page tells
// it to: once the game runs, every file of this page is loaded, so none of
// them can come from the newer build.

mergeInto(LibraryManager.library, {
  $PageOffline: {
    keepPage: function() {
      if (!('serviceWorker' in navigator)) {
        return;
      }
      var takeOver = function(registration) {
        if (registration.waiting) {
          registration.waiting.postMessage('take over');
        }
      };
      navigator.serviceWorker.register('service_worker.js').then(function(registration) {
        takeOver(registration);
        registration.addEventListener('updatefound', function() {
          var installing = registration.installing;
          installing.addEventListener('statechange', function() {
            if (installing.state === 'installed') {
              takeOver(registration);
            }
          });
        });
      }).catch(function(error) {
        console.warn('The page cannot be kept for play offline: ' + error);
      });
    },
  },
});
