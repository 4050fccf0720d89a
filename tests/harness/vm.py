"""One running machine."""
import contextlib
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

from harness import screen_text
from harness.qmp import Qmp
from koru.command import ROOT
from koru.machine import SECURE_BOOT_VARIABLES, State

# Only a failing test waits this long, so it can be generous to a busy computer.
TIMEOUT = 120
POINTER_RANGE = 0x7FFF

KEY_ALIASES = {"enter": "ret", "del": "delete", "space": "spc", " ": "spc", "\n": "ret", "pagedown": "pgdn",
               "pageup": "pgup", "-": "minus", "=": "equal", ".": "dot", ",": "comma", "/": "slash", "\\": "backslash",
               ";": "semicolon", "'": "apostrophe", "[": "bracket_left", "]": "bracket_right"}
SHIFTED = dict(zip('!@#$%^&*()_+:"<>?', "1234567890-=;',./"))


def key_codes(key):
    """QEMU's names for a key such as "f10", "ctrl+f2", "A" or "+"."""
    if len(key) > 1:
        return [KEY_ALIASES.get(part, part) for part in key.split("+")]
    plain = SHIFTED.get(key, key.lower())
    return ["shift"] * (plain != key) + [KEY_ALIASES.get(plain, plain)]


class OwnTime:
    """The time that a process has had since this was made: the time that passed, less the longest that one of its
    threads waited for a processor of this computer meanwhile. A busy computer slows QEMU down, and this clock with it,
    while a machine that spins or halts by itself goes on using its time."""

    def __init__(self, pid):
        self._tasks = Path(f"/proc/{pid}/task")
        self._started, self._waits = time.monotonic(), self._read_waits()

    def seconds(self):
        waits = self._read_waits()
        waited = max((wait - self._waits.get(task, 0) for task, wait in waits.items()), default=0)
        return time.monotonic() - self._started - waited / 1e9

    def _read_waits(self):
        waits = {}
        for task in self._tasks.iterdir():
            with contextlib.suppress(OSError):
                # Nanoseconds on a processor, nanoseconds waiting for one, and the number of turns.
                waits[task.name] = int((task / "schedstat").read_text().split()[1])
        return waits


class Vm(State):
    """Its variables and disks may be prepared before start(), and read at any time."""

    def __init__(self, folder):
        super().__init__(folder)
        self.fill()
        self.qmp = None
        self._process = None
        self._log_position = 0
        self._firmware_options = []

    def enforce_secure_boot(self):
        """From now on the machine runs the firmware's Secure Boot build, on a new store with its keys enrolled."""
        shutil.copyfile(SECURE_BOOT_VARIABLES, self.variables.path)
        self._firmware_options = ["--secure-boot"]
        return self

    def start(self, *board, options=(), qemu=()):
        """`board` names variants; `options` are for tools/vm, and `qemu` for QEMU itself."""
        self.stop()
        self._log_position = len(self.log)
        # A socket's path must be short.
        with tempfile.TemporaryDirectory() as folder:
            socket = Path(folder) / "qmp"
            variants = [f"--board={variant}" for variant in ("trace-keys", *board)]
            self._process = subprocess.Popen(
                ["setpriv", "--pdeathsig", "KILL", ROOT / "tools/vm", "--headless", "--state", self.folder,
                 "--qmp", socket, *variants, *self._firmware_options, *options, "--", *qemu], stdin=subprocess.DEVNULL)
            self.qmp = self.wait_until(lambda: self._connect(socket), "QEMU to start")
        return self

    def start_with_key(self, key, *board, **keywords):
        """Powers on with that key pressed. The board waits for a key after each reset too: see power_on_key()."""
        return self.start("wait-for-key", *board, **keywords).power_on_key(key)

    def power_on_key(self, key):
        self.wait_for_log("board: waiting for a key")
        return self.press(key)

    def stop(self):
        if self.qmp:
            self.qmp.close()
        if self._process:
            self._process.kill()
            self._process.wait()
        self.qmp = self._process = None

    def reset(self):
        self.qmp("system_reset")
        self.wait_for_reset()

    def wait_until(self, condition, what=None, timeout=TIMEOUT, pause=0.05):
        """Returns the condition's first true result."""
        deadline = time.monotonic() + timeout
        while not (result := condition()):
            assert self._process.poll() is None, f"QEMU ended while waiting for {what or 'a condition'}"
            assert time.monotonic() < deadline, f"gave up waiting for {what or 'a condition'}"
            self._check_alive()
            time.sleep(pause)
        return result

    def own_time(self):
        """Starts a clock of the machine's own time."""
        return OwnTime(self._process.pid)

    @property
    def log(self):
        return self.debug_log.read_text(errors="replace") if self.debug_log.exists() else ""

    @property
    def serial(self):
        return self.serial_log.read_bytes() if self.serial_log.exists() else b""

    def wait_for_log(self, pattern, timeout=TIMEOUT):
        """Waits for a regular expression beyond the last one waited for, and returns its match."""
        expression = re.compile(pattern, re.M)
        match = self.wait_until(lambda: expression.search(self._whole_lines(), self._log_position),
                                f"{pattern!r} in the log", timeout)
        self._log_position = match.end()
        return match

    def wait_for_reset(self):
        """Waits for the board to start again."""
        self._log_position = max(self._log_position, self.log.find("board: power on") + 1)
        self.wait_for_log("board: power on")

    def press(self, *keys, wait=True):
        """Presses keys one by one, each once the one before has been read. With wait=False nobody need read them."""
        for key in keys:
            taken = self.log.count("board: key taken")
            codes = key_codes(key)
            events = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
            self._input(*(("key", {"down": down, "key": {"type": "qcode", "data": code}}) for code, down in events))
            if wait:
                self.wait_until(lambda: self.log.count("board: key taken") > taken, f"{key} to be read", pause=0.01)
        return self

    def type(self, text):
        return self.press(*text)

    def move(self, x, y):
        width, height = self.screenshot().size
        self._input(("abs", {"axis": "x", "value": (2 * x + 1) * POINTER_RANGE // (2 * width)}),
                    ("abs", {"axis": "y", "value": (2 * y + 1) * POINTER_RANGE // (2 * height)}))

    def button(self, down, button="left"):
        """QEMU folds a move into a press that the guest has not fetched yet, so a press waits to be taken."""
        taken = self.log.count("board: button taken")
        self._input(("btn", {"down": down, "button": button}))
        if down and not button.startswith("wheel"):
            self.wait_until(lambda: self.log.count("board: button taken") > taken, "the press to be read", pause=0.01)

    def click(self, x, y, button="left"):
        self.move(x, y)
        self.button(True, button)
        self.button(False, button)

    def click_text(self, text, region=None):
        self.click(*self.wait_for_text(text, region))

    def screenshot(self, name=None):
        """The screen as a picture. With a name it is also kept in the state folder."""
        dump = self.folder / "screen.ppm"
        self.qmp("screendump", filename=str(dump))
        with Image.open(dump) as picture:
            picture.load()
        if name:
            picture.save(self.folder / f"{name}.png")
        return picture

    def find_text(self, text, region=None):
        """Where the graphical screen shows a text, or None. A region (left, top, right, bottom) is much faster."""
        picture = self.screenshot()
        left, top = region[:2] if region else (0, 0)
        place = screen_text.find_text(screen_text.recognise(picture.crop(region)), text)
        return place and (place[0] + left, place[1] + top)

    def wait_for_text(self, text, region=None, timeout=TIMEOUT):
        return self.wait_until(lambda: self.find_text(text, region), f"{text!r} on the screen", timeout, pause=0.3)

    def wait_for_no_text(self, text, region=None):
        self.wait_until(lambda: not self.find_text(text, region), f"{text!r} to leave the screen", pause=0.3)

    def wait_for_pixel(self, x, y, colour):
        self.wait_until(lambda: self.screenshot().getpixel((x, y)) == colour, f"{colour} at {x}, {y}", pause=0.1)

    @property
    def console(self):
        """The text console's rows."""
        return screen_text.console_text(self.serial)

    def wait_for_console(self, text, timeout=TIMEOUT):
        self.wait_until(lambda: text in self.console, f"{text!r} on the text console", timeout, pause=0.1)

    def _whole_lines(self):
        log = self.log
        return log[:log.rfind("\n") + 1]

    def _check_alive(self):
        assert b"!!!! X64 Exception" not in self.serial, self.serial.partition(b"!!!!")[2].decode("latin-1")
        assert "fatal: " not in self.log, self.log.partition("fatal: ")[2]

    def _input(self, *events):
        self.qmp("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])

    @staticmethod
    def _connect(socket):
        try:
            return Qmp(socket, TIMEOUT)
        except OSError:
            return None
