#!/usr/bin/env python3
"""The game under outside data it does not control, through the driver.

  python3 bench/hostile_input_bench.py FIRELINE picture [SIDE [BITS]]  (default 8192 16)
  python3 bench/hostile_input_bench.py FIRELINE feed [ROWS]            (default 28000, 7.3 MB)
  python3 bench/hostile_input_bench.py FIRELINE visits [COUNT]         (default 1000)

picture, feed: a local server answers the main menu's connectivity probe,
its sheet feed and the picture of the feed's rows; the figures are the
process's peak resident memory (VmHWM) before the menu and after 600 frames
of it, and the longest wall-clock driver step meanwhile (a frame, plus the
driver's pipe). visits: the loading screen entered and left COUNT times
(its load started, then the main menu switched to), resident memory
(VmRSS) before and after.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PROBE_PAGE = b'<!doctype html><html itemscope="" itemtype="http://schema.org/WebPage" lang="en"><head></head></html>'
FEED_META = ["id", "updated", "category", "title", "content", "link"]


def png(side, bits):
    """A side x side RGBA PNG of `bits` per sample that compresses well."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    row_bytes = side * 4 * bits // 8
    row = b"\0" + (bytes(range(256)) * (row_bytes // 256 + 1))[:row_bytes]
    comp = zlib.compressobj(9)
    idat = b"".join(comp.compress(row) for _ in range(side)) + comp.flush()
    header = struct.pack(">IIBBBBB", side, side, bits, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def feed(rows, picture_url):
    entries = []
    for r in range(rows):
        entry = {k: {"$t": ""} for k in FEED_META}
        for i, cell in enumerate([f"{picture_url}?row={r}", f"com.studio.game{r}", "TRUE"]):
            entry[f"gsx$c{i}"] = {"$t": cell}
        entries.append(entry)
    return json.dumps({"feed": {"entry": entries}}).encode()


def serve(picture, rows):
    """The probe page, the feed and the picture on 127.0.0.1; returns the base address."""
    bodies = {}

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            if self.path.startswith("/probe"):
                body, kind = PROBE_PAGE, "text/html"
            elif self.path.startswith("/feeds/list/"):
                if "feed" not in bodies:
                    bodies["feed"] = feed(rows, f"http://127.0.0.1:{self.server.server_address[1]}/picture.png")
                body, kind = bodies["feed"], "application/json"
            elif self.path.startswith("/picture.png"):
                body, kind = picture, "image/png"
            else:
                body, kind = b"", "text/plain"
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}"


class Game:
    """fireline --drive in a fresh data folder, one JSON command a line."""

    def __init__(self, binary, settings):
        args = [binary, "--drive", "--data-dir", tempfile.mkdtemp()]
        for key, value in settings.items():
            args += ["--setting", f"{key}={value}"]
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def megabytes(self, field):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith(field):
                    return int(line.split()[1]) / 1024

    def quit(self):
        self.ask({"cmd": "quit"})
        self.process.wait()


def tile_load(binary, picture, rows):
    base = serve(picture, rows)
    game = Game(binary, {"crosspromo.probeUrl": base + "/probe", "crosspromo.sheetHost": base})
    game.ask({"cmd": "advance", "seconds": 2.5})  # the splash, up to the main menu
    before = game.megabytes("VmHWM")
    longest = 0
    for _ in range(600):
        start = time.monotonic()
        game.ask({"cmd": "step"})
        longest = max(longest, time.monotonic() - start)
        time.sleep(0.005)  # lets the downloads and the decoding go on between frames
    problem = game.ask({"cmd": "get", "type": "CrossPromoGoogleSheet", "field": "loadProblem"}).get("value")
    print(f"peak RSS {before:.0f} MB before the main menu, {game.megabytes('VmHWM'):.0f} MB after; "
          f"longest frame {longest * 1000:.0f} ms; tile: {problem or 'shown'}")
    game.quit()


def visits(binary, count):
    game = Game(binary, {"crosspromo.probeUrl": "http://127.0.0.1:9/"})
    game.ask({"cmd": "advance", "seconds": 3.5})

    def visit():
        game.ask({"cmd": "load", "scene": "LoadingScene"})
        game.ask({"cmd": "step", "frames": 3})
        game.ask({"cmd": "load", "scene": "MainMenu"})
        game.ask({"cmd": "step", "frames": 2})

    for _ in range(20):  # caches and pools filled first
        visit()
    before = game.megabytes("VmRSS")
    for _ in range(count):
        visit()
    after = game.megabytes("VmRSS")
    print(f"{count} visits: RSS {before:.1f} MB before, {after:.1f} MB after, {after - before:+.1f} MB")
    game.quit()


def main(argv):
    if len(argv) < 3 or argv[2] not in ("picture", "feed", "visits"):
        sys.exit(__doc__)
    binary, what, numbers = argv[1], argv[2], [int(a) for a in argv[3:]]
    if what == "picture":
        side, bits = (numbers + [8192, 16][len(numbers):])[:2]
        picture = png(side, bits)
        print(f"picture: {side}x{side} {bits}-bit RGBA, {len(picture) / 1024:.0f} KB")
        tile_load(binary, picture, 1)
    elif what == "feed":
        rows = numbers[0] if numbers else 28000
        print(f"feed: {rows} rows")
        tile_load(binary, png(64, 8), rows)
    else:
        visits(binary, numbers[0] if numbers else 1000)


if __name__ == "__main__":
    main(sys.argv)
