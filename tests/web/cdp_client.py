"""A small client for the Chrome DevTools Protocol: starts Debian's headless Chromium with a
fresh profile and talks to one page over its WebSocket."""

import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket  # python3-websocket

CHROMIUM = "/usr/bin/chromium"


class CdpError(RuntimeError):
    pass


class Browser:
    """Headless Chromium on a DevTools port of its own choosing; close() ends it and removes the
    profile."""

    def __init__(self, executable=CHROMIUM, timeout=30.0):
        self.profile = tempfile.mkdtemp(prefix="coil-chromium-")
        args = [
            executable, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
            "--user-data-dir=" + self.profile, "--remote-debugging-port=0", "about:blank",
        ]
        # Chromium's sandbox refuses to start as root; as anyone else it stays on.
        if os.getuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.port = self._wait_for_port(timeout)

    def _wait_for_port(self, timeout):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise CdpError("chromium exited at start: " + self.process.stderr.read().decode(errors="replace")[-2000:])
            if os.path.exists(port_file):
                with open(port_file) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            time.sleep(0.1)
        raise CdpError("chromium did not open its DevTools port within %.0f s" % timeout)

    def page(self):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=10) as response:
            targets = json.load(response)
        for target in targets:
            if target.get("type") == "page":
                return Page(target["webSocketDebuggerUrl"])
        raise CdpError("chromium has no page open")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """Commands to one page; events are dropped, the tests poll the page instead."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") != self.next_id:
                continue
            if "error" in message:
                raise CdpError("%s: %s" % (method, message["error"].get("message")))
            return message.get("result", {})

    def evaluate(self, expression):
        """The value of a JavaScript expression (awaited when it is a promise)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise CdpError("%s: %s" % (expression, result["exceptionDetails"].get("exception", {}).get("description")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Polls until the expression is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        raise CdpError("timed out after %.0f s waiting for %s" % (timeout, what))

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def close(self):
        self.socket.close()
