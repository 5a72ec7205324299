#!/usr/bin/python3
"""The web build in headless Chromium on a phone-sized touch screen: the page starts, a held and
dragged finger runs and steers the snake, the picture is not blank, and after a won level a
second load starts from the stored level; on a desktop-sized page the mouse steers, and a
browser without WebGL2 gets a message instead of a blank page. Also measures the page (first frame, frame times,
download sizes) into bench.json. Prints one line per check and 'N passed, N failed'."""

import argparse
import functools
import gzip
import http.server
import json
import os
import statistics
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp_client  # noqa: E402
import png_check  # noqa: E402

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
BENCH_FRAMES = 600


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(PageHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def load(page, url):
    page.send("Page.navigate", url=url)
    page.wait_for("document.readyState === 'complete' && window.coil !== undefined", 60, "the page")
    page.wait_for("coil.firstFrameMs !== null || coil.failure !== null", 180, "the first frame")
    failure = page.evaluate("coil.failure")
    if failure:
        raise AssertionError("the page shows a failure: " + failure)
    return page.evaluate("coil.state()")


def player(state):
    snakes = state["snakes"]
    assert snakes, "the state lists no snake: %s" % json.dumps(state)
    return snakes[0]


class Run:
    def __init__(self, page, url, out):
        self.page, self.url, self.out = page, url, out
        self.bench = {}

    def first_load_starts_at_the_first_level(self):
        state = load(self.page, self.url)
        self.bench["pageLoadToFirstFrameMs"] = round(self.page.evaluate("coil.firstFrameMs"), 1)
        assert state["levelIndex"] == 0, "a fresh browser starts at level index %s" % state["levelIndex"]
        assert state["screen"] is None, "a screen is shown at start: %s" % state["screen"]
        width = self.page.evaluate("document.getElementById('canvas').width")
        assert 390 < width <= 390 * 2, "the canvas is %d pixels wide for 390 points at ratio 3 (capped at 2)" % width
        self.page.evaluate("window.__raf = []; (function tick(t) { __raf.push(t); requestAnimationFrame(tick); })(0), true")

    def a_held_finger_dragged_right_runs_and_steers_right(self):
        start = player(self.page.evaluate("coil.state()"))
        x, y = 195, 620
        self.page.touch("touchStart", x, y)
        for step in range(1, 11):
            time.sleep(0.05)
            self.page.touch("touchMove", x + 4 * step, y)
        time.sleep(1.5)
        now = player(self.page.evaluate("coil.state()"))
        ran = now["headPosition"][2] - start["headPosition"][2]
        moved = now["headPosition"][0] - start["headPosition"][0]
        assert ran > 1.0, "the snake ran %.2f m forward while held" % ran
        assert moved > 0.1, "the snake moved %.2f m sideways for a drag to the right" % moved

    def the_screenshot_shows_the_game(self):
        shot = self.page.send("Page.captureScreenshot", format="png")["data"]
        path = os.path.join(self.out, "phone.png")
        png_check.write_base64(shot, path)
        problem = png_check.blank_problem(path)
        assert problem is None, "%s: %s" % (path, problem)

    def held_on_the_snake_wins_the_first_level_and_the_progress_is_stored(self):
        self.page.wait_for("(coil.state() || {}).levelIndex === 1", 180, "the first level to be won")
        self.page.touch("touchEnd")
        self.page.wait_for("coil.storedSaves > 0", 30, "the progress to reach the browser's storage")

    def frame_times_are_measured(self):
        # The first level from its first frame: played, won, and its victory screen shown.
        self.page.wait_for("Module._coil_frame_count() > %d" % (BENCH_FRAMES + 1), 240, "%d frames" % BENCH_FRAMES)
        work = self.page.evaluate("coil.frameTimes()")[1:BENCH_FRAMES + 1]
        stamps = self.page.evaluate("__raf")[1:BENCH_FRAMES + 1]
        intervals = [b - a for a, b in zip(stamps, stamps[1:])]
        self.bench["frames"] = len(work)
        self.bench["medianFrameWorkMs"] = round(statistics.median(work), 2)
        self.bench["medianFrameIntervalMs"] = round(statistics.median(intervals), 2) if intervals else None
        assert len(work) == BENCH_FRAMES

    def a_second_load_starts_from_the_stored_level(self):
        state = load(self.page, self.url)
        assert state["levelIndex"] == 1, "the second load starts at level index %s" % state["levelIndex"]

    def on_a_desktop_browser_the_mouse_steers_too(self):
        self.page.send("Emulation.setTouchEmulationEnabled", enabled=False)
        self.page.send("Emulation.setDeviceMetricsOverride", width=800, height=600, deviceScaleFactor=1, mobile=False)
        start = player(load(self.page, self.url))
        x, y = 400, 450
        self.page.send("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1, clickCount=1)
        for step in range(1, 11):
            time.sleep(0.05)
            self.page.send("Input.dispatchMouseEvent", type="mouseMoved", x=x + 6 * step, y=y, button="left", buttons=1)
        time.sleep(1.5)
        now = player(self.page.evaluate("coil.state()"))
        self.page.send("Input.dispatchMouseEvent", type="mouseReleased", x=x + 60, y=y, button="left", clickCount=1)
        ran = now["headPosition"][2] - start["headPosition"][2]
        moved = now["headPosition"][0] - start["headPosition"][0]
        assert ran > 1.0, "the snake ran %.2f m forward while the button was held" % ran
        assert moved > 0.1, "the snake moved %.2f m sideways for a mouse drag to the right" % moved

    def without_webgl2_the_page_says_so(self):
        # Every page from here on finds no WebGL at all.
        self.page.send("Page.enable")
        self.page.send("Page.addScriptToEvaluateOnNewDocument",
                       source="HTMLCanvasElement.prototype.getContext = function () { return null; };")
        self.page.send("Page.navigate", url=self.url)
        failure = self.page.wait_for("window.coil && coil.failure", 30, "the page's message")
        assert "needs WebGL2" in failure, "the page says: %s" % failure
        shown = self.page.evaluate("getComputedStyle(document.getElementById('overlay')).display !== 'none' && "
                                   "document.getElementById('message').textContent")
        assert shown == failure, "the message on the page is %r" % shown

    def sizes(self, page_dir):
        sizes = {}
        for name in ("coil-web.wasm", "coil-web.data", "coil-web.js"):
            with open(os.path.join(page_dir, name), "rb") as f:
                data = f.read()
            sizes[name] = {"bytes": len(data), "gzipBytes": len(gzip.compress(data, 9))}
        self.bench["sizes"] = sizes
        self.bench["wasmAndDataGzipMB"] = round(
            (sizes["coil-web.wasm"]["gzipBytes"] + sizes["coil-web.data"]["gzipBytes"]) / 1e6, 2)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the built page folder (build/web/page)")
    parser.add_argument("--out", required=True, help="where the screenshot and bench.json go")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    server = serve(args.page)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    browser = cdp_client.Browser()
    passed = failed = 0
    try:
        page = browser.page()
        page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        run = Run(page, url, args.out)
        checks = [run.first_load_starts_at_the_first_level, run.a_held_finger_dragged_right_runs_and_steers_right,
                  run.the_screenshot_shows_the_game, run.held_on_the_snake_wins_the_first_level_and_the_progress_is_stored,
                  run.frame_times_are_measured, run.a_second_load_starts_from_the_stored_level,
                  run.on_a_desktop_browser_the_mouse_steers_too, run.without_webgl2_the_page_says_so]
        for check in checks:
            name = check.__name__.replace("_", " ")
            try:
                check()
                passed += 1
                print("ok      " + name, flush=True)
            except Exception as error:  # each check reports, the rest still run where they can
                failed += 1
                print("FAILED  %s: %s" % (name, error), flush=True)
                if not isinstance(error, (AssertionError, cdp_client.CdpError)):
                    traceback.print_exc()
        run.sizes(args.page)
        with open(os.path.join(args.out, "bench.json"), "w") as f:
            json.dump(run.bench, f, indent=2)
        print("bench: " + json.dumps(run.bench))
        page.close()
    finally:
        browser.close()
        server.shutdown()
    print("web: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
