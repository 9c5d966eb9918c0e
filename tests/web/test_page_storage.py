"""The page's own storage of the player's files: the files an earlier page
kept through Emscripten's IDBFS read at the first start, two tabs that
never write back each other's files, a storage the browser refuses, and
the shapes a player loads checked by the game's own loader."""

import os
import re
import tempfile

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import (BROWSER_TIMEOUT_S, FRAME_TIMER, GAME_OVER_FRAMES,  # isort: skip
                          PageTestCase, PageVisit, TickCount, play_to_game_over)
import layout
import picture
from polling import wait_for

# Live games here end at eight times the real pace: the thrusting craft
# meets the rocks in seconds.
FAST = 8
SCORE_LINE = re.compile(rb"^Tab A,(\d+):\r\n$")
# A shape of the player's own: one record, a single line.
OWN_SHIP = b"0,200,180,200:\r\n"

# Writes the records the earlier pages' Emscripten IDBFS kept of their
# working directory "/play": its database and store, its 'timestamp' index,
# and a record per folder and file under its full path, as IDBFS writes
# them ({timestamp, mode} for a folder, with the contents for a file).
IDBFS_FIXTURE_SCRIPT = """
var files = arguments[0], done = arguments[arguments.length - 1];
var request = indexedDB.open('/play', 21);
request.onupgradeneeded = function() {
  request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp',
                                                              {unique: false});
};
request.onerror = function() { done('could not open: ' + request.error); };
request.onsuccess = function() {
  var database = request.result;
  var transaction = database.transaction(['FILE_DATA'], 'readwrite');
  var store = transaction.objectStore('FILE_DATA');
  var when = new Date(2024, 0, 1);
  store.put({timestamp: when, mode: 16877}, '/play');
  store.put({timestamp: when, mode: 16877}, '/play/demos');
  Object.keys(files).forEach(function(path) {
    store.put({timestamp: when, mode: 33206, contents: new Uint8Array(files[path])}, path);
  });
  transaction.oncomplete = function() { database.close(); done(''); };
  transaction.onerror = function() { done('could not write: ' + transaction.error); };
};
"""


class StorageTestCase(PageTestCase):
    def status(self, page):
        return page.element("#vr-status").text

    def wait_for_status(self, page, accept, what):
        return wait_for(lambda: self.status(page), accept, BROWSER_TIMEOUT_S, what)

    def downloaded(self, page, name):
        path = os.path.join(page.downloads, name)
        wait_for(lambda: os.path.isfile(path), bool, BROWSER_TIMEOUT_S, f"{name} to download")
        with open(path, "rb") as file:
            return file.read()

    def pick_shape(self, page, folder, name, content):
        path = os.path.join(folder, name)
        with open(path, "wb") as file:
            file.write(content)
        page.pick_file("vr-shapes", path)
        return self.wait_for_status(page, lambda text: name in text, f"the page to answer {name}")


class EarlierPageFilesTest(StorageTestCase):
    def test_files_an_earlier_page_kept_are_read_once_at_the_first_start(self):
        files = {"/play/highscores.txt": b"Old Timer,42:\r\n", "/play/ship.txt": OWN_SHIP,
                 "/play/demos/old.demo": b"a demo's bytes\r\n"}
        # A page of the site that is not the game: the browser's storage is
        # the site's, and the game has not started yet.
        visit = PageVisit(self.address, page="no-game-here.html")
        self.addCleanup(visit.close)
        failure = visit.browser.execute_async_script(
            IDBFS_FIXTURE_SCRIPT, {path: list(data) for path, data in files.items()})
        self.assertEqual(failure, "")
        visit.page = PageVisit.GAME_PAGE
        visit.open("?timing")
        for path, data in files.items():
            self.assertEqual(visit.read_file(path[len("/play/"):]), data, path)
        # The moved files are the page's own now: one the player removes
        # does not come back from the earlier store.
        visit.element("#vr-shipped-shapes").click()
        self.wait_for_status(visit, lambda text: "shipped shapes are back" in text,
                             "the shipped shapes back")
        visit.reload()
        self.assertIsNone(visit.read_file("ship.txt"))
        self.assertEqual(visit.read_file("highscores.txt"), files["/play/highscores.txt"])


class TwoTabsTest(StorageTestCase):
    def test_a_shape_loaded_in_one_tab_survives_the_game_over_of_another(self):
        page = self.visit(clock_rate=FAST)
        page.confirm_name("Tab A")
        tab_a = page.browser.current_window_handle
        page.browser.switch_to.new_window("tab")
        page.open("?timing")
        with tempfile.TemporaryDirectory() as folder:
            self.assertIn("loaded", self.pick_shape(page, folder, "ship.txt", OWN_SHIP))
        self.assertEqual(page.read_file("ship.txt"), OWN_SHIP)
        tab_b = page.browser.current_window_handle

        page.browser.switch_to.window(tab_a)
        page.frames = TickCount(page, FRAME_TIMER)
        saved = play_to_game_over(page)
        self.assertRegex(saved, SCORE_LINE)
        # Tab A wrote its score and nothing else.
        self.assertEqual(page.read_file("ship.txt"), OWN_SHIP)

        # Tab B started before that game ended; what it offers is what the
        # storage holds now.
        page.browser.switch_to.window(tab_b)
        page.element("#vr-scores").click()
        self.assertEqual(self.downloaded(page, "highscores.txt"), saved)

    def test_the_scores_download_as_kept_now_not_as_this_tab_read_them(self):
        page = self.visit()
        older, newer = b"Tab B,10:\r\n", b"Tab A,20:\r\nTab B,10:\r\n"
        page.keep_file("highscores.txt", older)
        # This tab starts with its own copy of the scores ...
        page.reload()
        # ... and another tab's game ends later, keeping its score.
        page.keep_file("highscores.txt", newer)
        page.element("#vr-scores").click()
        self.assertEqual(self.downloaded(page, "highscores.txt"), newer)


class StorageRefusedTest(StorageTestCase):
    # Each as the page's scripts find it, before they run.
    REFUSALS = [
        ("cookies blocked", """
            Object.defineProperty(window, 'indexedDB', {get: function() {
              throw new DOMException('Access is denied for this document.', 'SecurityError');
            }});""", "Permission denied"),
        ("no IndexedDB at all", """
            Object.defineProperty(window, 'indexedDB', {value: undefined});""",
         "Permission denied"),
        ("a full quota", """
            IDBObjectStore.prototype.put = function() {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            };""", "No space left on device"),
    ]

    def test_the_game_says_which_file_and_the_score_still_downloads(self):
        for refusal, script, reason in self.REFUSALS:
            with self.subTest(refusal):
                page = self.visit(clock_rate=FAST)
                page.add_script_to_every_page(script)
                page.reload()
                page.confirm_name("Tab A")
                page.key_down("up")
                try:
                    text = page.wait_in_play(page.dialog_text, lambda text: text is not None,
                                             GAME_OVER_FRAMES, "a message at game over")
                finally:
                    page.key_up("up")
                self.assertIn("highscores.txt", text)
                self.assertIn(reason, text)
                page.element("#vr-dialog-ok").click()
                page.wait_for_picture(
                    lambda shot: picture.label_shown(shot, layout.GAME_OVER_LABEL),
                    "the game to stay on its game-over screen")
                page.element("#vr-scores").click()
                self.assertRegex(self.downloaded(page, "highscores.txt"), SCORE_LINE)

    def test_a_storage_deleted_mid_game_takes_the_score_at_game_over(self):
        page = self.visit(clock_rate=FAST)
        page.confirm_name("Tab A")
        self.assertEqual(page.browser.execute_async_script("""
            var done = arguments[arguments.length - 1];
            var request = indexedDB.deleteDatabase('voidrift');
            request.onsuccess = function() { done('deleted'); };
            request.onerror = function() { done('not deleted: ' + request.error); };
            request.onblocked = function() { done('blocked'); };"""), "deleted")
        self.assertRegex(play_to_game_over(page), SCORE_LINE)
        self.assertIsNone(page.dialog_text())


# Counts, in window.voidriftFileReads, every read the page asks of a file
# the player picked, with its size: the bytes of a file a read never asked
# for never reached the page.
COUNT_FILE_READS_SCRIPT = """
window.voidriftFileReads = [];
function counted(owner, method) {
  var read = owner.prototype[method];
  owner.prototype[method] = function() {
    var blob = this instanceof Blob ? this : arguments[0];
    window.voidriftFileReads.push(method + ' ' + (blob && blob.size));
    return read.apply(this, arguments);
  };
}
['arrayBuffer', 'text', 'stream', 'slice'].forEach(function(method) { counted(Blob, method); });
['readAsArrayBuffer', 'readAsText', 'readAsBinaryString', 'readAsDataURL'].forEach(
  function(method) { counted(FileReader, method); });
"""
# Far more than the page could hold in memory twice over: a read of it
# aborts the page.
HUGE_SHAPE_BYTES = 1536 * 1024 * 1024


class LoadShapesTest(StorageTestCase):
    # Files the game would not draw whole, and the loader's words for each.
    BAD_SHAPES = [
        ("empty", b"", "it holds no outline"),
        ("binary", bytes(range(256)) * 4, "record 1 is not four whole numbers from -32768 to 32767"),
        ("too long", b"0,200,180,200:\r\n" * 2048, "This file is longer than 32Kb"),
        ("cut short", OWN_SHIP + b"10,20,30", 'record 2 is not closed by ":"'),
    ]

    def test_a_bad_shape_is_refused_and_the_shipped_ones_come_back(self):
        page = self.visit()
        with tempfile.TemporaryDirectory() as folder:
            self.assertIn("loaded", self.pick_shape(page, folder, "ship.txt", OWN_SHIP))
            for kind, content, message in self.BAD_SHAPES:
                with self.subTest(kind):
                    page.script("document.getElementById('vr-status').textContent = ''")
                    status = self.pick_shape(page, folder, "ship.txt", content)
                    # Said as it is: nothing of the file is kept, nothing
                    # of the shapes in use changes.
                    self.assertEqual(status, f"ship.txt is refused ({message});"
                                             " the shapes in use are unchanged.")
                    self.assertEqual(page.read_file("ship.txt"), OWN_SHIP)
        page.element("#vr-shipped-shapes").click()
        self.wait_for_status(page, lambda text: "shipped shapes are back" in text,
                             "the shipped shapes back")
        self.assertIsNone(page.read_file("ship.txt"))
        # The next start draws the shipped craft, without a word.
        page.reload()
        page.confirm_name("Ada")
        self.assertIsNone(page.dialog_text())

    def test_a_shape_file_too_long_is_refused_unread(self):
        # The first length refused, and one far past it.
        for kind, size in [("at the limit", 32767), ("a huge one", HUGE_SHAPE_BYTES)]:
            with self.subTest(kind), tempfile.TemporaryDirectory() as folder:
                page = self.visit()
                page.add_script_to_every_page(COUNT_FILE_READS_SCRIPT)
                page.reload()
                path = os.path.join(folder, "asteroid.txt")
                # Sparse: no disk is written for it.
                with open(path, "wb") as file:
                    file.truncate(size)
                page.pick_file("vr-shapes", path)
                status = self.wait_for_status(page, lambda text: "asteroid.txt" in text,
                                              "the page to answer asteroid.txt")
                self.assertEqual(status, "asteroid.txt is refused (This file is longer than 32Kb);"
                                         " the shapes in use are unchanged.")
                self.assertEqual(page.script("return voidriftFileReads"), [])
                self.assertIsNone(page.read_file("asteroid.txt"))
                # The page plays on.
                page.confirm_name("Ada")
                page.wait_for_frames(8)
