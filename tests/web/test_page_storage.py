"""The page's own storage of the player's files: the files an earlier page
kept through Emscripten's IDBFS read at the first start, two tabs that
never write back each other's files, a storage the browser refuses, the
shapes a player loads checked by the game's own loader, the demos a player
picks read as they replay, and the recordings kept, each under its own
name, within their budget."""

import os
import re
import tempfile
import time

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import (BROWSER_TIMEOUT_S, FRAME_RATE_TIMER, FRAME_TIMER,  # isort: skip
                          GAME_OVER_FRAMES,
                          RECORDING_NAME, PageTestCase, PageVisit, TickCount,
                          play_to_game_over)
import layout
import picture
from polling import wait_for
from selenium.webdriver.common.by import By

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
        files = {"/play/highscores.txt": b"Old Timer,42:\r\n", "/play/ship.txt": OWN_SHIP}
        # A demo the player picked then, copied in whole: not kept.
        picked = {"/play/demos/old.demo": b"a demo's bytes\r\n"}
        # A page of the site that is not the game: the browser's storage is
        # the site's, and the game has not started yet.
        visit = PageVisit(self.address, page="no-game-here.html")
        self.addCleanup(visit.close)
        failure = visit.browser.execute_async_script(
            IDBFS_FIXTURE_SCRIPT,
            {path: list(data) for path, data in {**files, **picked}.items()})
        self.assertEqual(failure, "")
        visit.page = PageVisit.GAME_PAGE
        visit.open("?timing")
        for path, data in files.items():
            self.assertEqual(visit.read_file(path[len("/play/"):]), data, path)
        self.assertEqual(visit.kept_names(), ["highscores.txt", "ship.txt"])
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


# Logs every read the page asks of the browser's storage, as "STORE KEY",
# and of a Blob, as "arrayBuffer SIZE" (a slice's own size), in the tab's
# session storage: the log of a page that hands a file to the next one
# survives the navigation.
LOG_READS_SCRIPT = """
(function() {
  function log(entry) {
    var entries = JSON.parse(sessionStorage.getItem('voidriftReads') || '[]');
    entries.push(entry);
    sessionStorage.setItem('voidriftReads', JSON.stringify(entries));
  }
  ['get', 'getAll', 'openCursor'].forEach(function(method) {
    var read = IDBObjectStore.prototype[method];
    IDBObjectStore.prototype[method] = function(key) {
      log(this.name + ' ' + (method === 'get' ? String(key) : method));
      return read.apply(this, arguments);
    };
  });
  var arrayBuffer = Blob.prototype.arrayBuffer;
  Blob.prototype.arrayBuffer = function() {
    log('arrayBuffer ' + this.size);
    return arrayBuffer.apply(this, arguments);
  };
})();
"""
# The most the page's reader of demos takes from a file at once (twice
# journal::LineSource::kLongestLine).
LARGEST_PIECE = 2 * 1024 * 1024
GOLDEN = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "golden")


def reads_logged(page):
    return page.script("return JSON.parse(sessionStorage.getItem('voidriftReads') || '[]')")


def dated(stamp, suffix=None):
    """A recording's name, as the page gives it."""
    return f"2020-01-01_{stamp}" + (f"-{suffix}" if suffix else "") + ".demo"


class PickedDemoTest(StorageTestCase):
    def test_a_start_reads_only_the_files_the_game_reads(self):
        page = self.visit()
        kept = {"highscores.txt": b"Old Timer,42:\r\n", "sound": b"muted\r\n",
                dated("10-00-00"): b"a recording\r\n", "mine.demo": b"named by the player\r\n",
                # As an earlier page copied in a demo the player picked.
                "demos/old.demo": b"a picked demo\r\n"}
        for name, data in kept.items():
            page.keep_file(name, data)
        page.add_script_to_every_page(LOG_READS_SCRIPT)
        page.reload()
        self.assertEqual(sorted(reads_logged(page)),
                         ["files highscores.txt", "files sound", "moves /play"])
        # The earlier page's copy goes; the recordings stay.
        wait_for(page.kept_names, lambda names: "demos/old.demo" not in names,
                 BROWSER_TIMEOUT_S, "the earlier picked demo to go")
        self.assertEqual(page.kept_names(),
                         [dated("10-00-00"), "highscores.txt", "mine.demo", "sound"])

    def test_a_picked_demo_is_read_as_it_replays_and_goes_when_it_ends(self):
        with tempfile.TemporaryDirectory() as folder:
            huge = os.path.join(folder, "huge.demo")
            # Sparse, no line in it: the reader stops at its first piece.
            with open(huge, "wb") as file:
                file.truncate(1536 * 1024 * 1024)
            for kind, path in [("a golden demo", os.path.join(GOLDEN, "lives_lost.demo")),
                               ("a huge file", huge)]:
                with self.subTest(kind):
                    page = self.visit(clock_rate=FAST)
                    page.add_script_to_every_page(LOG_READS_SCRIPT)
                    page.reload()
                    if path == huge:
                        page.pick_file("vr-demo-file", path)
                        text = wait_for(page.dialog_text, lambda text: text is not None,
                                        BROWSER_TIMEOUT_S, "the replay's message")
                        self.assertIn("the first line is too long", text)
                    else:
                        page.replay_demo(path)
                        page.wait_in_play(page.output, lambda text: "playback finished" in text,
                                          GAME_OVER_FRAMES, "the replay to finish",
                                          TickCount(page, FRAME_TIMER, FRAME_RATE_TIMER))
                    pieces = [int(entry.split()[1]) for entry in reads_logged(page)
                              if entry.startswith("arrayBuffer")]
                    self.assertTrue(pieces, "the demo was never read")
                    self.assertLessEqual(max(pieces), LARGEST_PIECE)
                    if path == huge:
                        self.assertLessEqual(sum(pieces), 2 * LARGEST_PIECE)
                    # Its replay over, the page keeps nothing of it.
                    wait_for(page.kept_names,
                             lambda names: not any(name.startswith("picked/") for name in names),
                             BROWSER_TIMEOUT_S, "the picked demo to go")


class KeptDemosTest(StorageTestCase):
    def wait_for_recordings(self, page, count):
        """The names of the recordings kept, once there are `count`, each with
        its first lines."""
        def recordings():
            names = [name for name in page.kept_names() if RECORDING_NAME.match(name)]
            return names if all(page.read_file(name) for name in names) else []
        return wait_for(recordings, lambda names: len(names) == count, BROWSER_TIMEOUT_S,
                        f"{count} recordings kept")

    def test_each_recording_keeps_a_demo_of_its_own(self):
        for way in ("two tabs", "a reload"):
            with self.subTest(way):
                page = self.visit("?record&timing")
                first = self.wait_for_recordings(page, 1)
                if way == "two tabs":
                    page.browser.switch_to.new_window("tab")
                    page.open("?record&timing")
                else:
                    page.reload()
                names = self.wait_for_recordings(page, 2)
                self.assertIn(first[0], names)
                # The first demo is whole still: its header, not the second's.
                self.assertTrue(page.read_file(first[0]).startswith(b"voidrift-demo "))

    def test_a_name_another_tab_holds_is_not_taken(self):
        page = self.visit()
        # The page's clock (Date, which the C library reads) stands at one
        # second: the recording's name is known.
        second = 1893456000
        page.add_script_to_every_page(
            "Date.now = function() { return %d; };" % (second * 1000 + 500))
        stamp = time.strftime("%Y-%m-%d_%H-%M-%S", time.localtime(second))
        # As other tabs keep their recordings of that second.
        held = [f"{stamp}.demo", f"{stamp}-2.demo"]
        for name in held:
            page.keep_file(name, b"another tab's demo\r\n")
        page.open("?record&timing")
        self.assertEqual(sorted(self.wait_for_recordings(page, 3)),
                         sorted(held + [f"{stamp}-3.demo"]))
        for name in held:
            self.assertEqual(page.read_file(name), b"another tab's demo\r\n", name)

    def test_kept_demos_download_and_delete_from_the_bar(self):
        page = self.visit()
        older, newer = dated("10-00-00"), dated("10-00-00", 2)
        page.keep_file(older, b"the older\r\n")
        page.keep_file(newer, b"the newer\r\n")
        page.reload()
        page.element("#vr-kept-demos summary").click()
        self.assertEqual([item.text.split("\n")[0] for item in
                          page.browser.find_elements(By.CSS_SELECTOR, "#vr-kept-demo-list li")],
                         [newer, older])
        page.element(f"button[aria-label='Download {newer}']").click()
        self.assertEqual(self.downloaded(page, newer), b"the newer\r\n")
        page.element(f"button[aria-label='Delete {older}']").click()
        wait_for(lambda: page.browser.find_elements(
            By.CSS_SELECTOR, f"button[aria-label='Delete {older}']"), lambda found: not found,
            BROWSER_TIMEOUT_S, "the deleted demo to leave the list")
        self.assertEqual(page.kept_names(), [newer])

    # What the storage holds before a recording starts, and what it keeps
    # of it once that recording has its name: the newest recordings, the
    # new one among them, within 20 and 5 MB, and every demo the player
    # named.
    BUDGETS = [
        ("more than twenty", [(dated("10-00-00"), 100)] +
         [(dated("10-00-00", suffix), 100) for suffix in range(2, 26)],
         [dated("10-00-00", suffix) for suffix in range(7, 26)]),
        ("more than 5 MB", [(dated(f"10-00-0{second}"), 2 * 1024 * 1024) for second in range(3)],
         [dated("10-00-01"), dated("10-00-02")]),
    ]

    def test_the_oldest_recordings_go_beyond_the_budget(self):
        for kind, fixture, kept in self.BUDGETS:
            with self.subTest(kind):
                page = self.visit()
                for name, size in fixture + [("mine.demo", 100)]:
                    page.keep_file(name, b"x" * size)
                page.open("?record&timing")
                named = {name for name, _ in fixture}

                def demos():
                    names = {name for name in page.kept_names() if name.endswith(".demo")}
                    return sorted(names & named), sorted(names - named)
                old, others = wait_for(demos, lambda found: found[0] == sorted(kept),
                                       BROWSER_TIMEOUT_S, "the oldest recordings to go")
                self.assertEqual(len(others), 2, others)
                self.assertEqual(others[1], "mine.demo")
                self.assertRegex(others[0], RECORDING_NAME)
