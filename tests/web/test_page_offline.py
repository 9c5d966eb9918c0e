"""The page installable and played offline: after one visit it opens and
plays with its server gone, and keeps the score; a new build takes the old
one's place at the next visit, whole, never mixed with it."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import (BROWSER_TIMEOUT_S, PageVisit, play_to_game_over,  # isort: skip
                          serve, site_folder)
from polling import wait_for

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WORKER_TEMPLATE = os.path.join(ROOT, "drivers", "web", "service_worker.js.in")
WRITE_WORKER = os.path.join(ROOT, "drivers", "web", "write_service_worker.cmake")
SCORE_LINE = re.compile(rb"^Ada,\d+:\r\n$")
# The page's caches, once its worker runs this page.
KEPT_CACHES = """
    var done = arguments[arguments.length - 1];
    if (!navigator.serviceWorker.controller) {
      done(null);
      return;
    }
    caches.keys().then(function(names) {
      done(names.filter(function(name) { return name.startsWith('voidrift-'); }));
    });"""
# Asks the browser to look for a new worker now, and waits for the install
# of the one it finds to end: "redundant" when it failed, "none" when the
# worker is the same.
UPDATE_WORKER = """
    var done = arguments[arguments.length - 1];
    navigator.serviceWorker.getRegistration().then(function(registration) {
      return registration.update().then(function() {
        var worker = registration.installing;
        if (!worker) {
          done('none');
          return;
        }
        worker.addEventListener('statechange', function() {
          if (worker.state !== 'installing') {
            done(worker.state);
          }
        });
      });
    }).catch(function(error) { done(String(error)); });"""
# The worker's version, as the cache it keeps is named.
WORKER_VERSION = re.compile(r"var CACHE = '(voidrift-[0-9a-f]+)';")


def worker_cache(site):
    with open(os.path.join(site, "service_worker.js")) as file:
        return WORKER_VERSION.search(file.read()).group(1)


def write_worker(site):
    """The service worker for the site's files as they now stand, as the
    build writes it."""
    subprocess.run(["cmake", "-DSITE=" + site, "-DTEMPLATE=" + WORKER_TEMPLATE,
                    "-P", WRITE_WORKER], check=True, capture_output=True, timeout=60)


def mark_page(site, mark):
    """A build whose page differs from the last by a comment."""
    path = os.path.join(site, "voidrift.html")
    with open(path) as file:
        html = file.read()
    with open(path, "w") as file:
        file.write(re.sub(r"(<!-- build .* -->\n)?</body>", f"<!-- build {mark} -->\n</body>",
                          html))


class OfflineTest(unittest.TestCase):
    def setUp(self):
        # A copy of the site of its own: the test stops its server, and
        # puts new builds in its place.
        self.site = os.path.join(tempfile.mkdtemp(prefix="voidrift-site-"), "site")
        self.addCleanup(shutil.rmtree, os.path.dirname(self.site), ignore_errors=True)
        shutil.copytree(site_folder(), self.site)

    def visit(self, address):
        visit = PageVisit(address, "?timing")
        self.addCleanup(visit.close)
        return visit

    def kept_caches(self, page):
        """The page's caches once its worker controls it and has taken over."""
        return wait_for(lambda: page.browser.execute_async_script(KEPT_CACHES),
                        lambda names: names is not None and len(names) == 1,
                        BROWSER_TIMEOUT_S, "the page's worker to keep its files")

    def test_after_one_visit_it_plays_offline_and_keeps_the_score(self):
        with serve(self.site) as address:
            page = self.visit(address)
            self.assertEqual(self.kept_caches(page), [worker_cache(self.site)])
            manifest = json.loads(page.browser.execute_async_script(
                "fetch('manifest.webmanifest').then(function(response) { return response.text(); })"
                ".then(arguments[0]);"))
        self.assertEqual((manifest["display"], manifest["theme_color"]), ("standalone", "#000000"))
        # The server is gone: the page and everything it loads come from
        # the worker's cache.
        page.reload()
        page.confirm_name("Ada")
        saved = play_to_game_over(page)
        self.assertRegex(saved, SCORE_LINE)
        page.reload()
        self.assertEqual(page.read_file("highscores.txt"), saved, "the score was not kept")

    def test_a_new_build_replaces_the_old_whole(self):
        with serve(self.site) as address:
            page = self.visit(address)
            first = worker_cache(self.site)
            self.assertEqual(self.kept_caches(page), [first])
            # A worker that lists a page the server does not serve (a build
            # half copied to the host) keeps nothing of it: the old build
            # goes on whole.
            mark_page(self.site, "half copied")
            write_worker(self.site)
            mark_page(self.site, "old")
            self.assertEqual(page.browser.execute_async_script(UPDATE_WORKER), "redundant")
            self.assertEqual(self.kept_caches(page), [first])
            page.reload()
            self.assertNotIn("<!-- build", page.browser.page_source)
            # A whole new build: at the next visit its worker keeps it and
            # takes over; the visit after opens it, and the old cache is gone.
            mark_page(self.site, "new")
            write_worker(self.site)
            second = worker_cache(self.site)
            page.reload()
            self.assertNotIn("<!-- build", page.browser.page_source)
            wait_for(lambda: self.kept_caches(page), lambda names: names == [second],
                     BROWSER_TIMEOUT_S, "the new build's cache alone")
        page.reload()
        self.assertIn("<!-- build new -->", page.browser.page_source)


if __name__ == "__main__":
    unittest.main()
