"""A client for the fireline automation driver (standard library only).

One object per connection: ``Spawned`` starts ``fireline --drive`` and
talks to it over its standard input and output; ``Socket`` connects to a
game started with ``--drive-listen`` (a ``HOST:PORT`` or a Unix socket
path), and ``Socket.launch`` starts one and connects. Every driver command
is a method; an answer with ``"ok": false`` raises ``DriverError`` with the
driver's message, and a ``wait`` that reaches its bound raises
``WaitTimeout``.

    with Socket.launch("build/release/app/fireline", ["--window"]) as game:
        game.press("LevelSelection/Levels/Level1")
        game.wait(active="UI/MissionPanel/Accept", frames=600)
        game.screenshot("briefing.png")
"""

import itertools
import json
import os
import socket
import subprocess
import tempfile


class DriverError(Exception):
    """The driver refused a command; ``error`` is its one-line message."""

    def __init__(self, command, error):
        super().__init__(f"{command.get('cmd')}: {error}")
        self.command = command
        self.error = error


class WaitTimeout(DriverError):
    """A wait ran its whole bound of frames without its condition holding."""


def _args(**named):
    return {k: v for k, v in named.items() if v is not None}


class Connection:
    """The commands, over whatever carries the lines (see the subclasses)."""

    def __init__(self):
        self._ids = itertools.count(1)

    # What a subclass provides: one line out, one line back.
    def _send(self, line):
        raise NotImplementedError

    def _receive(self):
        raise NotImplementedError

    def ask(self, cmd, **args):
        """Sends one command and returns its answer; raises DriverError."""
        command = {"cmd": cmd, "id": next(self._ids), **args}
        self._send(json.dumps(command) + "\n")
        line = self._receive()
        if not line:
            raise DriverError(command, "the game closed the connection")
        answer = json.loads(line)
        if answer.get("id") != command["id"]:
            raise DriverError(command, f"answer out of order: {line.strip()}")
        if not answer.get("ok"):
            raise DriverError(command, answer.get("error", "refused"))
        del answer["id"], answer["ok"]
        return answer

    # Clock and scenes.
    def hello(self):
        return self.ask("hello")

    def step(self, frames=1):
        return self.ask("step", frames=frames)

    def advance(self, seconds):
        return self.ask("advance", seconds=seconds)

    def scene(self):
        return self.ask("scene")

    def load(self, scene):
        return self.ask("load", scene=scene)

    def time_scale(self, value):
        return self.ask("timeScale", value=value)

    def idle(self, timeout=None):
        return self.ask("idle", **_args(timeout=timeout))

    def wait(self, frames=None, **condition):
        """Runs frames until the condition holds: scene=, exists=, active=,
        log=, or field= with type= (index=) and equals=, atLeast= or atMost=.
        Returns the frames it took; raises WaitTimeout at the bound."""
        answer = self.ask("wait", **_args(frames=frames, **condition))
        if answer["timedOut"]:
            raise WaitTimeout({"cmd": "wait", **condition}, f"not met after {answer['frames']} frame(s)")
        return answer["frames"]

    # Behaviours and objects.
    def call(self, type, op, args=None, index=None):
        return self.ask("call", **_args(type=type, op=op, args=args, index=index)).get("returned")

    def press(self, path):
        return self.ask("press", path=path)

    def get(self, type, field, index=None):
        return self.ask("get", **_args(type=type, field=field, index=index))["value"]

    def set(self, type, field, value, index=None):
        return self.ask("set", **_args(type=type, field=field, value=value, index=index))

    def object(self, path):
        return self.ask("object", path=path)["value"]

    def find(self, tag=None, type=None, name=None, text=None):
        return self.ask("find", **_args(tag=tag, type=type, name=name, text=text))["value"]

    def tree(self):
        return self.ask("tree")["value"]

    def move(self, position, path=None, type=None, index=None):
        return self.ask("move", **_args(position=position, path=path, type=type, index=index))

    def active(self, path, value):
        return self.ask("active", path=path, value=value)

    def trigger(self, type, event, tag=None, index=None):
        return self.ask("trigger", **_args(type=type, event=event, tag=tag, index=index))

    # Input, from the next frame.
    def key(self, code):
        return self.ask("key", code=code)

    def axis(self, name, value):
        return self.ask("axis", name=name, value=value)

    def drag(self, type, to, index=None):
        return self.ask("drag", **_args(type=type, to=to, index=index))

    # The store.
    def store_get(self, key, kind):
        return self.ask("store.get", key=key, kind=kind)["value"]

    def store_set(self, key, kind, value):
        return self.ask("store.set", key=key, kind=kind, value=value)

    def store_delete(self, key):
        return self.ask("store.delete", key=key)["existed"]

    def store_keys(self):
        return self.ask("store.keys")["value"]

    def store_flush(self):
        return self.ask("store.flush")

    # What the game wrote and showed.
    def log(self, since=0):
        return self.ask("log", since=since)

    def urls(self):
        return self.ask("urls")["value"]

    def screenshot(self, file):
        return self.ask("screenshot", file=os.fspath(file))

    # Ads.
    def ads(self):
        return self.ask("ads")["value"]

    def ads_fill(self, network, fill, placement=None):
        return self.ask("ads.fill", **_args(network=network, fill=fill, placement=placement))

    def ads_close(self, result=None):
        return self.ask("ads.close", **_args(result=result))

    def quit(self):
        return self.ask("quit")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


class Spawned(Connection):
    """``fireline --drive ARGS`` as a child, on its standard input and output."""

    def __init__(self, binary, args=()):
        super().__init__()
        self.process = subprocess.Popen([binary, "--drive", *args], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)

    def _send(self, line):
        self.process.stdin.write(line)
        self.process.stdin.flush()

    def _receive(self):
        return self.process.stdout.readline()

    def close(self):
        """Quits the game (if it still runs) and returns its exit code."""
        if self.process.poll() is None:
            try:
                self.quit()
            except (DriverError, BrokenPipeError):
                pass
            self.process.stdin.close()
        code = self.process.wait()
        self.process.stdout.close()
        return code


class Socket(Connection):
    """A connection to a game's --drive-listen address."""

    ANNOUNCEMENT = "fireline: the driver listens on "

    def __init__(self, address, process=None, folder=None):
        super().__init__()
        if "/" in address:
            self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.sock.connect(address)
        else:
            host, _, port = address.rpartition(":")
            self.sock = socket.create_connection((host or "127.0.0.1", int(port)))
            self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.reader = self.sock.makefile("r", encoding="utf-8", newline="\n")
        self.process = process
        self._folder = folder

    @classmethod
    def launch(cls, binary, args=(), address=None):
        """Starts ``fireline ARGS --drive-listen ADDRESS`` (default: a Unix
        socket in a fresh folder) and connects once it announces where."""
        folder = None
        if address is None:
            folder = tempfile.TemporaryDirectory(prefix="fireline-drive-")
            address = os.path.join(folder.name, "drive.sock")
        process = subprocess.Popen([binary, *args, "--drive-listen", address], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        line = process.stderr.readline()
        if not line.startswith(cls.ANNOUNCEMENT):
            process.kill()
            rest = process.stderr.read()
            process.wait()
            raise RuntimeError(f"fireline did not start its driver: {(line + rest).strip()}")
        return cls(line[len(cls.ANNOUNCEMENT):].strip(), process, folder)

    def _send(self, line):
        self.sock.sendall(line.encode("utf-8"))

    def _receive(self):
        return self.reader.readline()

    def close(self):
        """Quits a game this object launched and returns its exit code;
        only disconnects from one it did not."""
        code = None
        if self.process is not None and self.process.poll() is None:
            try:
                self.quit()
            except (DriverError, OSError):
                pass
        self.reader.close()
        self.sock.close()
        if self.process is not None:
            code = self.process.wait()
            self.process.stderr.close()
        if self._folder is not None:
            self._folder.cleanup()
        return code
