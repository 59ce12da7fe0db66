#!/usr/bin/python3
"""The stage remote's page in a real browser: headless Chromium driven over the DevTools
protocol loads the page from `veldarctl serve`, drags a fader with the mouse, and the virtual
mixer takes the value; meters move; the page shows OFFLINE when the server goes and comes back
by itself. Screenshots at phone (390x844) and tablet (1024x768) size go to --shots.

Everything runs on loopback with ephemeral ports.
"""
import argparse
import asyncio
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import base64

import websockets


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


class Proc:
    """A child process whose output lines are collected by a thread."""

    def __init__(self, args, stream="stdout"):
        self.p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = []
        src = self.p.stdout if stream == "stdout" else self.p.stderr
        other = self.p.stderr if stream == "stdout" else self.p.stdout
        threading.Thread(target=self._read, args=(src, self.lines), daemon=True).start()
        threading.Thread(target=self._read, args=(other, []), daemon=True).start()

    @staticmethod
    def _read(stream, into):
        for line in stream:
            into.append(line.rstrip("\n"))

    def wait_line(self, pattern, timeout=20):
        deadline = time.time() + timeout
        rx = re.compile(pattern)
        while time.time() < deadline:
            for line in list(self.lines):
                m = rx.search(line)
                if m:
                    return m
            if self.p.poll() is not None:
                break
            time.sleep(0.05)
        fail("no line matching %r from %s (got %r)" % (pattern, self.p.args[0], self.lines[-5:]))

    def stop(self, sig=signal.SIGTERM):
        if self.p.poll() is None:
            self.p.send_signal(sig)
            try:
                self.p.wait(15)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
        return self.p.returncode


class Page:
    """One DevTools page session."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0

    async def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        await self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(await self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    fail("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})

    async def eval(self, expression):
        r = await self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return r.get("result", {}).get("value")

    async def until(self, expression, what, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if await self.eval(expression):
                return
            await asyncio.sleep(0.1)
        fail("timed out waiting for " + what)

    async def size(self, width, height):
        await self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                        deviceScaleFactor=1, mobile=width < 600)

    async def shot(self, path):
        data = await self.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data["data"]))
        print("screenshot", path)

    async def drag(self, x, y0, y1, steps=8):
        await self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y0)
        await self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y0, button="left", clickCount=1)
        for i in range(1, steps + 1):
            y = y0 + (y1 - y0) * i / steps
            await self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left", buttons=1)
            await asyncio.sleep(0.02)
        await self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y1, button="left", clickCount=1)


def get_state(base, token):
    with urllib.request.urlopen("%s/api/state?token=%s" % (base, token), timeout=5) as r:
        return json.loads(r.read())


async def drive(args, url, serve_again, sim):
    tmp = tempfile.mkdtemp(prefix="veldar-chromium-")
    browser = Proc([args.chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
                    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                    "--user-data-dir=" + tmp, "about:blank"], stream="stderr")
    try:
        port = browser.wait_line(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/").group(1)
        with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port, timeout=5) as r:
            targets = [t for t in json.loads(r.read()) if t.get("type") == "page"]
        if not targets:
            fail("no page in the browser")
        async with websockets.connect(targets[0]["webSocketDebuggerUrl"], max_size=64 * 1024 * 1024) as ws:
            page = Page(ws)
            await page.call("Page.enable")
            await page.call("Runtime.enable")
            await page.size(390, 844)
            await page.call("Page.navigate", url=url + "&lang=en")
            await page.until("document.querySelectorAll('.fader').length >= 15 && "
                             "!document.body.classList.contains('offline')", "the page online with its strips")

            # Meters move.
            meter = "[...document.querySelectorAll('.meter i')].map(e => e.style.height).join(',')"
            first = await page.eval(meter)
            await page.until("(%s) !== %s" % (meter, json.dumps(first)), "the meters to move")

            # Every button and fader is at least 44 px.
            small = await page.eval("[...document.querySelectorAll('button, select, .fader')]"
                                    ".filter(e => { const r = e.getBoundingClientRect();"
                                    " return r.width < 44 || r.height < 44; }).length")
            if small:
                fail("%d controls smaller than 44 px" % small)

            # Drag CH 3's fader up with the mouse.
            rect = await page.eval("(() => { const f = document.querySelector('.fader[data-path=\"inputs.2.volume\"]');"
                                   " const r = f.getBoundingClientRect(); return [r.x + r.width / 2, r.y, r.height]; })()")
            base = url.split("/?")[0]
            token = url.split("token=")[1]
            before = get_state(base, token)["inputs"][2]["volume"]
            frames_before = len(sim.lines)
            x, top, height = rect
            await page.drag(x, top + height * 0.8, top + height * 0.15)
            shown = int(await page.eval("document.querySelector('.fader[data-path=\"inputs.2.volume\"]').value"))
            if shown == before:
                fail("the drag did not move the fader")
            deadline = time.time() + 10
            while time.time() < deadline and get_state(base, token)["inputs"][2]["volume"] != shown:
                await asyncio.sleep(0.1)
            if get_state(base, token)["inputs"][2]["volume"] != shown:
                fail("the console did not take the fader's value %d" % shown)
            # The mixer itself: the frame it printed, and the value read back from it.
            await asyncio.sleep(0.5)
            got = [l for l in sim.lines[frames_before:] if "%A," in l]
            if not got:
                fail("the mixer received no volume frame: %r" % sim.lines[frames_before:][-5:])
            print("mixer received", got[-1])
            mixer_value = subprocess.run([args.veldarctl, "--data-dir", tmp, "--local-port", "0",
                                          "--device", args.mixer, "get", "inputs.2.volume"],
                                         capture_output=True, text=True, timeout=30).stdout.strip()
            if mixer_value != str(shown):
                fail("the mixer holds %r, the fader shows %d" % (mixer_value, shown))

            # MUTE on CH 1, tapped with the mouse: the console mutes, the button lights.
            muted = get_state(base, token)["inputs"][0]["mute"]
            bx, by = await page.eval("(() => { const b = document.querySelector('button[data-path=\"inputs.0.mute\"]');"
                                     " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
            await page.call("Input.dispatchMouseEvent", type="mousePressed", x=bx, y=by, button="left", clickCount=1)
            await page.call("Input.dispatchMouseEvent", type="mouseReleased", x=bx, y=by, button="left", clickCount=1)
            deadline = time.time() + 10
            while time.time() < deadline and get_state(base, token)["inputs"][0]["mute"] == muted:
                await asyncio.sleep(0.1)
            if get_state(base, token)["inputs"][0]["mute"] == muted:
                fail("MUTE did not reach the console")
            await page.until("document.querySelector('button[data-path=\"inputs.0.mute\"]').classList.contains('on') === %s"
                             % ("false" if muted else "true"), "the MUTE button to light")

            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
                await page.shot(os.path.join(args.shots, "remote-phone-en.png"))
                await page.eval("document.getElementById('mymix').value = '0';"
                                "document.getElementById('mymix').dispatchEvent(new Event('change'));"
                                "document.getElementById('lang').click(); true")
                await page.until("document.documentElement.lang === 'zh-CN'", "Chinese texts")
                await page.shot(os.path.join(args.shots, "remote-mymix-phone-zh.png"))
                await page.eval("document.getElementById('lang').click();"
                                "document.getElementById('viewMix').click(); true")
                await page.size(1024, 768)
                await asyncio.sleep(0.3)
                await page.shot(os.path.join(args.shots, "remote-tablet-en.png"))
                await page.eval("document.getElementById('viewOut').click(); true")
                await asyncio.sleep(0.3)
                await page.shot(os.path.join(args.shots, "remote-outputs-tablet-en.png"))

            # The server goes: OFFLINE; it comes back on the same port: online by itself.
            serve_again(stop=True)
            await page.until("document.body.classList.contains('offline')", "OFFLINE")
            if args.shots:
                await page.shot(os.path.join(args.shots, "remote-offline-tablet-en.png"))
            serve_again(stop=False)
            await page.until("!document.body.classList.contains('offline')", "the page to reconnect", timeout=30)
    finally:
        browser.stop()
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--veldarctl", required=True)
    ap.add_argument("--sim", required=True)
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    ap.add_argument("--shots", help="folder for the screenshots")
    args = ap.parse_args()
    if not shutil.which(args.chromium) and not os.path.exists(args.chromium):
        fail("chromium is not installed (scripts/setup.sh installs it)")

    sim = Proc([args.sim, "--bind", "127.0.0.1", "--port", "0", "--verbose", "--meter-rate", "20"])
    data = tempfile.mkdtemp(prefix="veldar-remote-")
    serve = None
    try:
        mixer_port = sim.wait_line(r"listening on 127\.0\.0\.1:(\d+)").group(1)
        args.mixer = "127.0.0.1:" + mixer_port
        token = "browser-test-token"

        def start(listen):
            p = Proc([args.veldarctl, "--data-dir", data, "--local-port", "0", "--device", args.mixer,
                      "serve", "--remote", listen, "--remote-token", token])
            return p, p.wait_line(r"^(http://\S+)$", timeout=30).group(1)

        serve, url = start("127.0.0.1:0")
        port = re.search(r":(\d+)/", url).group(1)
        print("serving", url)

        def serve_again(stop):
            nonlocal serve
            if stop:
                code = serve.stop()
                if code != 0:
                    fail("veldarctl serve ended with %s on SIGTERM" % code)
            else:
                serve, _ = start("127.0.0.1:" + port)

        asyncio.run(drive(args, url, serve_again, sim))
    finally:
        if serve:
            serve.stop()
        sim.stop()
        shutil.rmtree(data, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
