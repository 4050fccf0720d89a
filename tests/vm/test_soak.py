"""Random keys and pointer events over the whole setup, with a test driver's page beside the firmware's own forms.

The seed is fixed, so that a run of the whole suite always sends the same events. KORU_SOAK_SEED=random draws a new
one, and KORU_SOAK_SEED and KORU_SOAK_VM_EVENTS replay a run or make it longer: the seed is printed when the test
fails."""
import os
import random
import subprocess
import sys
import time

from harness import boot_variables, setup
from harness.vm import POINTER_RANGE, OwnTime, key_codes
from koru.variable_store import GLOBAL_GUID

DEFAULT_EVENTS = 800
# A seed that has passed; a failure with it is a fault that came with a change.
DEFAULT_SEED = 3585096468
WIDTH, HEIGHT = 1024, 768
EVENTS_BETWEEN_CHECKS = 25
# Longer than anything that setup does between two reads of the keyboard, such as writing the scratch flash chip. Both
# count the machine's own time, which a busy computer does not run down.
HANG_SECONDS = 120
RESEND_SECONDS = 10
BOOT_TO_SETUP = 1
# What the firmware's shell writes on the serial console as it starts, before it reads a key.
SHELL_STARTED = b"startup.nsh"

KEYS = (["up"] * 12 + ["down"] * 14 + ["left"] * 8 + ["right"] * 8 + ["ret"] * 12 + ["esc"] * 5 + ["tab"] * 3
        + ["shift+tab", "pgup", "pgup", "pgdn", "pgdn", "home", "end", "delete", "backspace", "backspace"]
        + ["+"] * 3 + ["-"] * 3 + ["spc"] + [f"f{number}" for number in range(1, 13)] + list("0123456789aeinorstyzAY"))
# Where the controls are: the tabs, the rows of a form, the dialogs' band and the bar of hot keys.
TARGETS = [(0, 81, 843, 110), (0, 111, 837, 577), (190, 229, 840, 520), (512, 700, 1024, 732)]

# Setup writes these as soon as the user acts, without a save. The firmware and the board keep copies of PlatformLang
# in Lang and BoardLanguage.
STORED_AT_ONCE = {"PlatformLang", "Lang", "BoardLanguage", "CheckFavDelAll", "FanCalibrateData", "FanCalibrateFlag",
                  "EnterQvUpdate", "UserDefaults"}
# The internet update asks whether to turn the network on, stores that at once and resets into the flash utility.
STORED_FOR_UPDATE = {"NetworkStackVar", "Setup"}
SAVE_COUNT, SAVE_COUNT_GUID = "SetUpdateCountVar", "81C76078-BFDE-4368-9790-570914C01A65"
UPDATE_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
BOOT_ORDER = ("BootOrder", GLOBAL_GUID)
# Taken by the board and the driver on every power-on, before setup opens.
WRITTEN_AT_POWER_ON = {"MTC"}


class Guest:
    """Reads the debug log as it grows, and sends input as QEMU's own devices would."""

    def __init__(self, vm):
        self.vm = vm
        self.position = vm.debug_log.stat().st_size if vm.debug_log.exists() else 0
        self.serial_start = len(vm.serial)
        names = ["key taken", "button taken", "waiting for a key", "loader", "boot flow ended", "Setup"]
        self.counts = dict.fromkeys(names, 0)
        self.shells = 0

    def read_log(self):
        if self.vm.debug_log.exists():
            with self.vm.debug_log.open("rb") as log:
                log.seek(self.position)
                text = log.read()
            whole = text[:text.rfind(b"\n") + 1]
            self.position += len(whole)
            for line in whole.decode(errors="replace").splitlines():
                for name in self.counts:
                    if line.startswith((f"board: {name}", f"{name}: ")):
                        self.counts[name] += 1
        # The firmware's own shell, which the Exit tab launches, reads the console past the trace of keys and says
        # nothing in the debug log; it tells the user on the serial console that it runs.
        self.shells = self.vm.serial.count(SHELL_STARTED, self.serial_start)
        self.vm._check_alive()

    def leaving(self):
        """Changes when the machine leaves setup: a reset waits for a key, a loader for Enter, a shell for commands, and
        a boot manager whose boot flow has ended halts."""
        return self.counts["waiting for a key"], self.counts["loader"], self.counts["boot flow ended"], self.shells

    def wait_for(self, name, what, resend=None):
        """Returns a wait that is true when the log says `name` once more, and false when the machine left setup
        meanwhile. Setup drops a key that comes while it resets the console, so `resend` may be called now and then."""
        self.read_log()
        before, leaving = self.counts[name], self.leaving()

        def wait():
            clock = self.vm.own_time()
            resent = 0
            while self.counts[name] <= before:
                if self.leaving() != leaving:
                    return False
                now = clock.seconds()
                assert now < HANG_SECONDS, f"the machine took no {what} in {HANG_SECONDS} s of its own time"
                if resend and now > resent + RESEND_SECONDS:
                    resend()
                    resent = now
                time.sleep(0.01)
                self.read_log()
            return True

        return wait

    def press(self, key, wait=True):
        codes = key_codes(key)
        events = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
        type_it = lambda: self.send(*(("key", {"down": down, "key": {"type": "qcode", "data": code}})
                                      for code, down in events))
        taken = self.wait_for("key taken", f"key {key}", resend=type_it)
        type_it()
        if wait:
            taken()

    def move(self, x, y):
        self.send(("abs", {"axis": "x", "value": (2 * x + 1) * POINTER_RANGE // (2 * WIDTH)}),
                  ("abs", {"axis": "y", "value": (2 * y + 1) * POINTER_RANGE // (2 * HEIGHT)}))

    def button(self, button, down):
        """QEMU folds a move into a press that the guest has not fetched yet, so a press waits to be taken."""
        taken = self.wait_for("button taken", f"{button} press")
        self.send(("btn", {"down": down, "button": button}))
        if down and not button.startswith("wheel"):
            taken()

    def send(self, *events):
        self.vm.qmp("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])


def power_on(vm, ask_for_setup=False):
    """Starts the machine anew, keeping its state, and opens setup."""
    vm.stop()
    if ask_for_setup:
        boot_variables.set_global(vm, "OsIndications", BOOT_TO_SETUP.to_bytes(8, "little"))
    guest = Guest(vm)
    vm.start("wait-for-key", "service-client")
    guest.wait_for("waiting for a key", "power-on")()
    return open_setup(vm, guest, ask_for_setup)


def open_setup(vm, guest, asked=False):
    """Presses Del at the power-on wait and lets setup come to rest, for keys that come earlier may be lost. A saved
    Fast Boot passes the key over; then the next power-on asks for setup as an operating system would."""
    opened = guest.wait_for("Setup", "setup to open")
    guest.press("del")
    if not opened():
        assert not asked, "setup does not open even when the operating system asks for it"
        return power_on(vm, ask_for_setup=True)
    pictures = [None]
    vm.wait_until(lambda: pictures.append(vm.screenshot().tobytes()) or pictures[-1] == pictures[-2],
                  "setup to come to rest", pause=0.5)
    return guest


def random_event(chance):
    roll = chance.randrange(100)
    if roll < 70:
        return ("key", chance.choice(KEYS))
    if roll < 90:
        left, top, right, bottom = chance.choice(TARGETS) if roll < 85 else (0, 0, WIDTH, HEIGHT)
        point = chance.randrange(left, right), chance.randrange(top, bottom)
        if roll < 80:
            return ("click", *point, "right" if chance.randrange(6) == 0 else "left")
        return ("move", *point)
    if roll < 96:
        return ("drag", *(chance.randrange(size) for size in (WIDTH, HEIGHT, WIDTH, HEIGHT)))
    return ("wheel", chance.randrange(WIDTH), chance.randrange(HEIGHT), chance.choice(["wheel-up", "wheel-down"]))


def send(guest, event):
    kind, *rest = event
    if kind == "key":
        guest.press(rest[0])
        return
    guest.move(*rest[:2])
    if kind == "click":
        guest.button(rest[2], True)
        guest.button(rest[2], False)
    elif kind == "drag":
        guest.button("left", True)
        guest.move(*rest[2:])
        guest.button("left", False)
    elif kind == "wheel":
        guest.button(rest[2], True)
        guest.button(rest[2], False)


def unsaved_changes(before, now, also_allowed=frozenset()):
    """The names of the variables that changed in the store, unless a save came between."""
    if before.get((SAVE_COUNT, SAVE_COUNT_GUID)) != now.get((SAVE_COUNT, SAVE_COUNT_GUID)):
        return []
    allowed = STORED_AT_ONCE | also_allowed
    if now.get(("EnterQvUpdate", UPDATE_GUID)) == b"\1" != before.get(("EnterQvUpdate", UPDATE_GUID)):
        allowed |= STORED_FOR_UPDATE
    changed = {key for key in before.keys() | now.keys() if before.get(key) != now.get(key)}
    # The boot priority page writes an order that was dragged at once when the user agrees. That cannot be told from
    # a new order of the boot tab here, but the unit test tells them apart.
    if reordered(before.get(BOOT_ORDER), now.get(BOOT_ORDER)):
        changed.discard(BOOT_ORDER)
    return sorted(name for name, _ in changed if name not in allowed)


def reordered(before, now):
    options = lambda order: sorted(order[index:index + 2] for index in range(0, len(order), 2))
    return before is not None and now is not None and before != now and options(before) == options(now)


def test_random_input_neither_breaks_setup_nor_stores_without_a_save(vm):
    asked = os.environ.get("KORU_SOAK_SEED")
    seed = random.randrange(1 << 32) if asked == "random" else int(asked or DEFAULT_SEED)
    count = int(os.environ.get("KORU_SOAK_VM_EVENTS") or DEFAULT_EVENTS)
    replay = f"KORU_SOAK_SEED={seed} KORU_SOAK_VM_EVENTS={count} replays it"
    chance = random.Random(seed)
    guest = power_on(vm)
    baseline, power_cycles = None, 0

    for sent in range(count):
        event = random_event(chance)
        leaving = guest.leaving()
        try:
            send(guest, event)
        except AssertionError as fault:
            raise AssertionError(f"{fault}, at event {sent} {event}; {replay}") from None
        if guest.leaving() != leaving:
            # What the firmware writes at power-on comes before setup, and after the store was last looked at.
            if baseline and (changed := unsaved_changes(baseline, vm.variables.all(), WRITTEN_AT_POWER_ON)):
                raise AssertionError(f"stored without a save, by event {sent} {event}: {changed}; {replay}")
            reset = guest.leaving()[0] != leaving[0]
            guest = open_setup(vm, guest) if reset else power_on(vm)
            baseline, power_cycles = None, power_cycles + 1
        elif sent % EVENTS_BETWEEN_CHECKS == 0:
            now = vm.variables.all()
            if baseline and (changed := unsaved_changes(baseline, now)):
                raise AssertionError(f"stored without a save, by event {sent} {event}: {changed}; {replay}")
            baseline = now
    if baseline and (changed := unsaved_changes(baseline, vm.variables.all())):
        raise AssertionError(f"stored without a save, by the last event: {changed}; {replay}")
    assert_alive(vm, guest)
    print(f"soak: {count} events, {power_cycles} resets or power-ons; {replay}")


def assert_alive(vm, guest):
    """Setup still takes keys, which checks the log for faults too, and one of them changes the screen."""
    for key in ["down", "right", "tab", "esc", "up", "left"]:
        shown = vm.screenshot().tobytes()
        guest.press(key)
        try:
            vm.wait_until(lambda: vm.screenshot().tobytes() != shown, "the screen to change", timeout=5, pause=0.2)
            return
        except AssertionError:
            continue
    raise AssertionError("no key changes the screen")


def test_the_shell_of_the_exit_tab_counts_as_leaving_setup(vm):
    """The shell reads keys that the trace never sees, so a soak that did not notice it would wait for them forever."""
    guest = power_on(vm)
    setup.select_tab(vm, "Exit")
    setup.focus_row(vm, "Launch EFI Shell")
    before = guest.leaving()
    guest.press("ret")
    guest.press("up")
    assert guest.leaving()[:3] == before[:3] and guest.leaving() != before


def test_a_machine_that_a_busy_computer_keeps_waiting_uses_little_of_its_own_time():
    """A process that shares its processor with a busier one of higher priority, as QEMU does on a loaded computer,
    and one that sleeps as a halted guest does: only the second has the time that passes."""
    processor = min(os.sched_getaffinity(0))
    spin = [sys.executable, "-c", "while True: pass"]
    on_processor = lambda: os.sched_setaffinity(0, {processor})
    busier = subprocess.Popen(spin, preexec_fn=on_processor)
    kept_waiting = subprocess.Popen(spin, preexec_fn=lambda: (on_processor(), os.nice(19)))
    asleep = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(60)"])
    try:
        clocks = [OwnTime(process.pid) for process in (kept_waiting, asleep)]
        time.sleep(3)
        waited, slept = (clock.seconds() for clock in clocks)
    finally:
        for process in (busier, kept_waiting, asleep):
            process.kill()
            process.wait()
    assert waited < 1 < 2 < slept
