"""Random keys and pointer events over the whole setup, with a test driver's page beside the firmware's own forms, and
an oracle that holds the variable store against what setup said around each save and each leaving.

The seed is fixed, so that a run of the whole suite always sends the same events. KORU_SOAK_SEED=random draws a new
one, and KORU_SOAK_SEED and KORU_SOAK_VM_EVENTS replay a run or make it longer: the seed is printed when the test
fails. KORU_SOAK_TARGET aims the events at one driver's page (see PAGES), on the machine that the page needs."""
import os
import random
import re
import struct
import subprocess
import sys
import time

import pytest

from harness import boot_variables, setup
from harness.stores import changed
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
LOAD_OPTION_ACTIVE = 1
# Taken by the board and the driver on every power-on, before setup opens.
WRITTEN_AT_POWER_ON = {"MTC"}
# What every save writes beside the settings: how many saves there were, the lines of the last, the favourites and the
# order of the start screen's tiles.
SAVE_RECORDS = {SAVE_COUNT, "BiosEventLog", "MyFav", "FPLayoutOrder"}
# The board's and setup's own vendors. A variable of another vendor, or a key of the Secure Boot driver's, is a driver's:
# its callbacks write it as the user acts on its page, as the iSCSI driver stores an attempt at its button.
BOARD_VENDORS = {boot_variables.SETUP_GUID, boot_variables.ENGINE_GUID, GLOBAL_GUID, SAVE_COUNT_GUID, UPDATE_GUID,
                 "81C76078-BFDE-4368-9790-570914C01A65", "C811FA38-42C8-4579-A9BB-60E94EDDFB34"}
DRIVER_KEYS = {"PK", "KEK"}
# A driver's question whose store the driver keeps in a variable of its own, and what its values read back as there.
FIRMWARE_SWITCH = ("SecureBootEnable", "F0A30BC7-AF08-4556-99C4-001009C93A44")
READ_BACK = {"Attempt Secure Boot": FIRMWARE_SWITCH}
# The board's copy of a driver's variable, which a save brings in line with it when the driver's own page changed it.
FOLLOWS = {("SecureBootSetup", "7B59104A-C00D-4158-87FF-F04D6396A915"): FIRMWARE_SWITCH}

# The firmware's own drivers' pages, each by the rows that lead to it from the Advanced tab, and what the machine needs
# for it: a second card with a network of its own, or the firmware's Secure Boot build.
SECOND_CARD = ["-netdev", "user,restrict=on,id=second", "-device", "virtio-net-pci,netdev=second,romfile="]
PAGES = {
    "ipv4": (["IPv4 Network Configuration"], SECOND_CARD),
    "ipv6": (["IPv6 Network Configuration"], SECOND_CARD),
    "vlan": (["VLAN Configuration"], SECOND_CARD),
    "iscsi": (["iSCSI Configuration"], SECOND_CARD),
    "http": (["HTTP Boot Configuration"], ()),
    "ramdisk": (["RAM Disk Configuration"], ()),
    "secureboot": (["Secure Boot Configuration"], "secure boot"),
    "tls": (["Tls Auth Configuration"], ()),
}
# What the user types into a text or a number of each page, followed by Enter.
TEXTS = {"ipv4": ["10.0.2.31", "255.255.255.0", "10.0.2.2"], "ipv6": ["fec0::31/64", "fec0::2"], "vlan": ["100", "5"],
         "iscsi": ["iqn.2026-12.org.example:koru", "3", "10.0.2.2", "3260"], "http": ["http://10.0.2.2/boot.efi"],
         "ramdisk": ["3000", "1000"], "secureboot": [], "tls": ["12345678-1234-1234-1234-123456789abc"]}
# Whole stories on a page, in the order a user goes through them, and how often one comes in a hundred events: on the
# IPv4 page, a card turned on by DHCP or by a whole static address, saved by the Exit tab's Save Changes, and turned off
# again before F10, so that the save after a save that stays is held against what the first stored.
STATIC_IPV4 = [("Local IP Address", "10.0.2.31"), ("Local NetMask", "255.255.255.0"), ("Local Gateway", "10.0.2.2")]
STORIES = {"ipv4": (12, ["dhcp", "static"])}
# Keys for a driver's page: moving, changing, typing a digit, and now and then leaving the page, the defaults and the
# previous values.
PAGE_KEYS = (["up"] * 10 + ["down"] * 12 + ["ret"] * 14 + ["+", "-", "spc", "backspace"] * 2
             + ["esc", "home", "f5", "f2"] + list("0123456789."))
# Runs on the drivers' pages that take a few minutes each, by seeds that passed. A run that finds a fault that is not
# mended yet is expected to fail, and says which. The IPv4 page's second run turns the card on by a static address,
# saves and stays, and turns it off again before F10; the Secure Boot page's run turns Attempt Secure Boot off at the
# driver's box just before a save that lists nothing.
PAGE_RUNS = [("ipv4", 42, 40), ("ipv4", 5, 8), ("ipv6", 1, 30), ("vlan", 1, 30), ("iscsi", 1, 30), ("http", 1, 30),
             ("ramdisk", 1, 30), ("tls", 1, 30), ("secureboot", 41, 50)]
# Found by the whole setup's fixed run, and not mended yet.
DEFAULT_SEED_FAULT = ("a save that lists an overclocking change also stores Setup's tuning mode (offset 459) as manual, "
                      "which the board sets for it and which no row of the save page holds")
# The rows of the Exit tab, each told from the others by its help.
EXIT_ROWS = {"Save Changes & Reset": "Lists the changes", "Save Changes & Exit": "leaves setup",
             "Discard Changes & Exit": "without saving", "Discard Changes & Reset": "Restarts the computer without",
             "Save Changes": "stays in setup", "Discard Changes": "was saved last"}


class Guest:
    """Reads the debug log as it grows, and sends input as QEMU's own devices would."""

    def __init__(self, vm):
        self.vm = vm
        self.position = vm.debug_log.stat().st_size if vm.debug_log.exists() else 0
        self.serial_start = len(vm.serial)
        names = ["key taken", "button taken", "waiting for a key", "loader", "boot flow ended", "Setup", "booting"]
        self.counts = dict.fromkeys(names, 0)
        self.shells = 0
        # What setup tells of its saves, for the oracle; and the store while the machine waits at power-on.
        self.lines = []
        self.at_power_on = None
        self.before_ok = None

    def before_a_key(self):
        """The store before a key that may answer a save, unless a save began already: a driver's callback may write
        its own variable at an earlier key of the same event, as the Secure Boot driver does at its box's Ok."""
        self.read_log()
        if "a save begins" not in self.lines:
            self.before_ok = self.vm.variables.all()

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
                # On the Secure Boot build an unsigned loader never says that it runs.
                if line.startswith("booting Boot"):
                    self.counts["booting"] += 1
                if line.startswith("Setup: "):
                    self.lines.append(line[7:])
        # The firmware's own shell, which the Exit tab launches, reads the console past the trace of keys and says
        # nothing in the debug log; it tells the user on the serial console that it runs.
        self.shells = self.vm.serial.count(SHELL_STARTED, self.serial_start)
        self.vm._check_alive()

    def leaving(self):
        """Changes when the machine leaves setup: a reset waits for a key, a loader for Enter, a shell for commands, a
        boot manager whose boot flow has ended halts, and setup boots an option."""
        return (self.counts["waiting for a key"], self.counts["loader"], self.counts["boot flow ended"], self.shells,
                self.counts["booting"])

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
    vm.start("wait-for-key", "service-client", qemu=getattr(vm, "soak_qemu", ()))
    guest.wait_for("waiting for a key", "power-on")()
    return open_setup(vm, guest, ask_for_setup)


def open_setup(vm, guest, asked=False):
    """Presses Del at the power-on wait and lets setup come to rest, for keys that come earlier may be lost. A saved
    Fast Boot passes the key over; then the next power-on asks for setup as an operating system would."""
    guest.at_power_on = vm.variables.all()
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


def page_event(chance, target):
    """Keys on the driver's page, and whole steps among them: a row changed, a text typed, the save page answered, the
    Exit tab's rows, and the way back to the page."""
    if target in STORIES:
        share, kinds = STORIES[target]
        if chance.randrange(100) < share:
            return ("story", chance.choice(kinds))
    roll = chance.randrange(100)
    if roll < 30:
        return ("key", chance.choice(PAGE_KEYS))
    if roll < 58:
        return ("row", chance.randrange(4), chance.choice(["ret", "ret", "+", "-", "spc"]))
    if roll < 65 and TEXTS[target]:
        return ("type", chance.choice(TEXTS[target]))
    if roll < 73:
        return ("exit row", "Save Changes")
    if roll < 84:
        return ("save page", chance.choice(["ret", "ret", "ret", "esc"]))
    if roll < 88:
        return ("exit row", chance.choice(list(EXIT_ROWS)))
    if roll < 98:
        return ("page",)
    return random_event(chance)


def send(guest, event):
    kind, *rest = event
    if kind == "key":
        guest.press(rest[0])
        return
    if kind == "exit row":
        leaving = guest.leaving()
        use_exit_row(guest, rest[0])
        # Back to the page, as a user who stays in setup does.
        if guest.vm.soak_target and guest.leaving() == leaving:
            time.sleep(1)
            open_page(guest)
        return
    if kind == "page":
        open_page(guest)
        return
    if kind in ("ipv4 on", "ipv4 off"):
        ipv4_step(guest, event)
        return
    if kind in ("row", "save page"):
        keys = ["home", *["down"] * rest[0], rest[1]] if kind == "row" else ["f10", rest[0]]
        leaving = guest.leaving()
        for key in keys:
            if guest.leaving() == leaving:
                guest.before_a_key()
                guest.press(key)
                time.sleep(0.3 * (key == "f10"))
        return
    if kind == "type":
        leaving = guest.leaving()
        for key in [*rest[0], "ret"]:
            if guest.leaving() == leaving:
                guest.press(key)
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


def settle(vm, timeout=8):
    """The region of the focused row once the form is still, or None when setup shows no form with a focus in time,
    as behind a dialog."""
    pictures, deadline = [None], time.monotonic() + timeout
    while time.monotonic() < deadline:
        pictures.append(vm.screenshot().crop((0, setup.FORM[1], 580, setup.FORM[3])).tobytes())
        if pictures[-1] == pictures[-2] and (row := setup.focused_row(vm)):
            return row
        time.sleep(0.15)
    return None


def find_row(guest, wanted, region=None, limit=40):
    """Moves down until the focused row, or the help when a region is given, shows `wanted`."""
    for _ in range(limit):
        if not (row := settle(guest.vm)):
            return False
        if guest.vm.find_text(wanted, region or row):
            return True
        guest.press("down")
    return False


def click_tab(guest, title):
    guest.move(setup.TAB_CENTRES[setup.TABS.index(title)], 95)
    guest.button("left", True)
    guest.button("left", False)
    return settle(guest.vm)


def use_exit_row(guest, row):
    """Enter and Ok on a row of the Exit tab, found by its help. Wherever setup is, a row that is not found leaves the
    keys that looked for it as random keys."""
    if click_tab(guest, "Exit"):
        guest.press("home")
        if find_row(guest, EXIT_ROWS[row], setup.HELP, len(EXIT_ROWS) + 2):
            leaving = guest.leaving()
            guest.before_a_key()
            guest.press("ret")
            time.sleep(1)
            if guest.leaving() == leaving:
                guest.before_a_key()
                guest.press("ret")


def open_page(guest):
    """The target's page, from the Advanced tab. Another tab first, which shows the Advanced tab's first page."""
    if not (click_tab(guest, "Tuning") and click_tab(guest, "Advanced")):
        return
    for row in PAGES[guest.vm.soak_target][0]:
        if not find_row(guest, row):
            return
        guest.press("ret")


def story(how):
    """The events of a story, each held by the oracle as it ends: a save that stays before the next."""
    return [("ipv4 on", how), ("exit row", "Save Changes"), ("ipv4 off",)]


def ipv4_step(guest, step):
    """Configured on, and Enable DHCP on or a static address; or Configured changed back, F10 and Ok. Each key goes
    only while setup stays, and a row is turned on or off only when the row that it shows tells that it is not so."""
    leaving = guest.leaving()
    vm = guest.vm
    stays = lambda: guest.leaving() == leaving
    shown = lambda text: settle(vm) and vm.find_text(text, setup.FORM)

    def toggle(prompt, on, shows):
        guest.press("home")
        if not (stays() and find_row(guest, prompt)):
            return False
        if bool(shown(shows)) != on:
            guest.press("ret")
        return stays()

    def keys(*names):
        for key in names:
            if stays():
                guest.before_a_key()
                guest.press(key)
                time.sleep(0.3 * (key == "f10"))

    open_page(guest)
    if step[0] == "ipv4 off":
        # The change back, whatever the page shows after the save that stayed.
        guest.press("home")
        if stays() and find_row(guest, "Configured"):
            keys("ret", "f10", "ret")
    elif toggle("Configured", True, "Enable DHCP"):
        if step[1] == "dhcp":
            toggle("Enable DHCP", False, "Local IP Address")
        elif toggle("Enable DHCP", True, "Local IP Address"):
            for prompt, value in STATIC_IPV4:
                guest.press("home")
                if not (stays() and find_row(guest, prompt)):
                    return
                keys(*value, "ret")


def aim(guest, oracle, where):
    """Opens the target's page, if there is one and setup shows the tabs."""
    if guest.vm.soak_target:
        open_page(guest)
        guest.read_log()
        oracle.take(guest, where)


def reordered(before, now):
    options = lambda order: sorted(order[index:index + 2] for index in range(0, len(order), 2))
    return before is not None and now is not None and before != now and options(before) == options(now)


def ordered_at_start(store):
    """BootOrder as a boot flow leaves it: the numbers that have a Boot#### as they were, then each active option that
    the order lacked, in number order. An order that is not there stays so."""
    if store.get(BOOT_ORDER) is None:
        return None
    options = {int(name[4:], 16): data for (name, vendor), data in store.items()
               if vendor == GLOBAL_GUID and re.fullmatch(r"Boot[0-9A-F]{4}", name)}
    order = [number for number, in struct.iter_unpack("<H", store[BOOT_ORDER]) if number in options]
    order += [number for number in sorted(options) if number not in order and options[number][0] & LOAD_OPTION_ACTIVE]
    return struct.pack(f"<{len(order)}H", *order)


def order_text(order):
    return order and ",".join(f"{number:04X}" for number, in struct.iter_unpack("<H", order))


def is_drivers(key):
    name, vendor = key
    return name in DRIVER_KEYS or vendor not in BOARD_VENDORS


class Save:
    """What setup said of one save: what it listed, and what its box named."""

    def __init__(self, before):
        self.before = before
        self.listed = []
        self.box = ""
        self.leaves = None

    def named(self, *names):
        told = self.box.partition(":")[2]
        return any(name and re.search(rf"(^|[ ,]){re.escape(name)}($|,)", told) for name in names)


class Listed:
    """One line of a save: "<line> | <store> <vendor> <id> <offset> <new bytes>"; a question without a store has no
    store's name."""

    def __init__(self, text):
        self.line, _, where = text.rpartition(" | ")
        self.prompt = self.line.partition(" [")[0]
        store, vendor, number, offset, self.new = where.split(" ")
        self.store = store, vendor.upper()
        self.key = int(number), int(offset)
        self.offset, self.width = int(offset), len(self.new) // 2


class Oracle:
    """Holds the variable store against what setup said: around each save, the store just before the user's Ok against
    the store after it, or after the reset; between saves and at each leaving without a save, the store against the
    last save or the power-on. It also follows what the user set since the last save, for a save that forgets it."""

    def __init__(self, vm, replay):
        self.vm, self.replay = vm, replay
        self.baseline = None
        self.before_event = None
        self.save = None
        self.saved, self.user = {}, {}
        # What the user touched since the last save, and whether other values were loaded since.
        self.touched, self.loaded = set(), False
        self.faults = []

    def fail(self, fault, event):
        """KORU_SOAK_KEEP_GOING=1 collects every fault of a run, so that one fault does not hide the next."""
        self.faults.append(f"{fault}, at event {event}")
        if not os.environ.get("KORU_SOAK_KEEP_GOING"):
            self.end()

    def end(self):
        if self.faults:
            raise AssertionError("\n".join([*self.faults, self.replay]))

    def powered_on(self, guest, where):
        """Setup has opened. Every boot flow puts the boot options in order as it starts, which is the one change that
        may come between the power-on wait and setup."""
        self.baseline = dict(guest.at_power_on)
        now = self.vm.variables.all().get(BOOT_ORDER)
        if now != self.baseline.get(BOOT_ORDER):
            if now != (expected := ordered_at_start(self.baseline)):
                self.fail(f"the power-on changed BootOrder {order_text(self.baseline.get(BOOT_ORDER))} -> "
                          f"{order_text(now)}, where putting it in order gives {order_text(expected)}", where)
            self.baseline[BOOT_ORDER] = now
        self.save, self.saved, self.user = None, {}, {}
        self.touched, self.loaded = set(), False

    def take(self, guest, event):
        """The lines that setup logged; a save that stays is checked as it ends."""
        lines, guest.lines = guest.lines, []
        for line in lines:
            if line == "a save begins":
                self.save = Save(guest.before_ok or self.before_event)
                self.check_forgotten(event)
            elif line.startswith("saving ") and self.save:
                self.save.listed.append(Listed(line[7:]))
            elif line.startswith("the box says ") and self.save:
                self.save.box = line[13:]
            elif line.startswith("the save ended") and self.save:
                self.save.leaves = line.endswith("leaves")
                if not self.save.leaves:
                    self.check_save(self.vm.variables.all(), event)
            elif line.startswith("the user set "):
                prompt, _, where = line[13:].rpartition(" | ")
                number, offset, value, verdict = where.split(" ")
                key = int(number), int(offset)
                self.touched.add(key)
                if verdict == "accepted":
                    self.user[key] = prompt, value
                else:
                    self.user.pop(key, None)
            elif line in ("the changes were discarded", "the values were loaded from another cache"):
                self.user, self.loaded = {}, True
            elif line == "a page saves its own values":
                self.saved, self.user = {}, {}

    def check_forgotten(self, event):
        """As the save begins: what the user set since the last save, where that save stored another value."""
        self.forgotten = [(key, prompt, value) for key, (prompt, value) in self.user.items()
                          if key in self.saved and self.saved[key] != value]

    def check_save(self, after, event, at_power_on=frozenset()):
        save, self.save = self.save, None
        listed = {change.key for change in save.listed}
        for key, prompt, value in self.forgotten:
            if key not in listed and not save.named(prompt):
                self.fail(f"{prompt} was set to {value} since the last save, which stored {self.saved[key]}, and the "
                          f"save neither listed nor named it", event)
        for change in save.listed:
            key = change.key
            if key in self.saved and key not in self.touched and not self.loaded:
                self.fail(f"the save listed {change.line!r}, which nobody set since the last save stored "
                          f"{self.saved[key]}", event)
        own = SAVE_RECORDS | STORED_AT_ONCE | at_power_on
        for key in sorted(changed(save.before, after)):
            if key[0] in own or self.holds_listed(save, key, after):
                continue
            if key == BOOT_ORDER and reordered(save.before.get(key), after.get(key)):
                continue
            if key in FOLLOWS and after.get(key) is not None and after.get(key) == after.get(FOLLOWS[key]):
                continue
            told = "; the save page listed nothing" if not save.listed else ""
            values = f" ({self.describe([key[0]], save.before, after)})" if key[0] else ""
            self.fail(f"the save changed {key[0]}, which holds no question that it listed or named{told}{values}", event)
        for change in save.listed:
            stored = after.get(READ_BACK.get(change.prompt, change.store))
            value = stored and (stored[:change.width] if change.prompt in READ_BACK
                                else stored[change.offset:change.offset + change.width])
            if stored and value.hex() != change.new and not save.named(change.prompt, change.store[0]):
                self.fail(f"the save listed {change.line!r}, the store holds {value.hex()} in place of {change.new}, "
                          f"and the box did not name it", event)
            if not change.store[0] and not save.named(change.prompt):
                self.fail(f"the save listed {change.line!r}, which has no store, and the box did not name it", event)
            if not save.named(change.prompt, change.store[0]):
                self.saved[change.key] = change.new
        self.user, self.touched, self.loaded = {}, set(), False
        self.baseline = after

    def holds_listed(self, save, key, after):
        """Every byte that changed in a store of a listed or named question lies in one; a driver's own variable, which
        its store's name does not tell, goes with any of its questions."""
        questions = [change for change in save.listed if change.store == key]
        if questions:
            before, now = save.before.get(key) or b"", after.get(key) or b""
            places = {place for change in questions for place in range(change.offset, change.offset + change.width)}
            return len(before) == len(now) and all(place in places for place in range(len(now))
                                                   if before[place] != now[place])
        if save.named(key[0]):
            return True
        return is_drivers(key) and any(is_drivers(change.store) for change in save.listed) or (
            is_drivers(key) and bool(save.box))

    def left(self, after, event):
        """The machine left setup: a save is held against the store after the reset, and a leaving without one against
        the store since the last save or the power-on."""
        if self.save and self.save.leaves is not None:
            self.check_save(after, event, WRITTEN_AT_POWER_ON)
        elif self.baseline and (extra := unsaved_changes(self.baseline, after, WRITTEN_AT_POWER_ON)):
            self.fail(f"stored without a save: {self.describe(extra, self.baseline, after)}", event)

    def between_saves(self, event):
        if self.save or not self.baseline:
            return
        now = self.vm.variables.all()
        if extra := unsaved_changes(self.baseline, now):
            self.fail(f"stored without a save: {self.describe(extra, self.baseline, now)}", event)
            self.baseline = now

    @staticmethod
    def describe(names, before, now):
        """Each name, and for a short variable its bytes before and now."""
        texts = []
        for name in names:
            old, new = ([value for key, value in store.items() if key[0] == name][:1] or [None]
                        for store in (before, now))
            old, new = old[0], new[0]
            if old and new and len(old) == len(new) and len(old) > 16:
                places = [place for place in range(len(old)) if old[place] != new[place]]
                texts.append(f"{name} at " + " ".join(f"{place}: {old[place]:02x} -> {new[place]:02x}"
                                                      for place in places[:8]))
            else:
                texts.append(f"{name} {old and old.hex()} -> {new and new.hex()}")
        return ", ".join(texts)


def unsaved_changes(before, now, also_allowed=frozenset()):
    """The names of the variables that changed in the store, but for what setup stores at once and what drivers'
    callbacks write, unless a save came between."""
    if before.get((SAVE_COUNT, SAVE_COUNT_GUID)) != now.get((SAVE_COUNT, SAVE_COUNT_GUID)):
        return []
    allowed = STORED_AT_ONCE | also_allowed
    if now.get(("EnterQvUpdate", UPDATE_GUID)) == b"\1" != before.get(("EnterQvUpdate", UPDATE_GUID)):
        allowed |= STORED_FOR_UPDATE
    keys = {key for key in changed(before, now) if not is_drivers(key)}
    # The boot priority page writes an order that was dragged at once when the user agrees. That cannot be told from
    # a new order of the boot tab here, but the unit test tells them apart.
    if reordered(before.get(BOOT_ORDER), now.get(BOOT_ORDER)):
        keys.discard(BOOT_ORDER)
    return sorted(name for name, _ in keys if name not in allowed)


def soak(vm, seed, count, target=None):
    replay = f"KORU_SOAK_SEED={seed} KORU_SOAK_VM_EVENTS={count}" + (f" KORU_SOAK_TARGET={target}" * bool(target))
    replay += " replays it"
    chance = random.Random(seed)
    vm.soak_target = target
    if target:
        machine = PAGES[target][1]
        if machine == "secure boot":
            vm.enforce_secure_boot()
        else:
            vm.soak_qemu = machine
    oracle = Oracle(vm, replay)
    guest = power_on(vm)
    oracle.powered_on(guest, "the start")
    aim(guest, oracle, "the start")
    power_cycles = 0

    steps = []
    for sent in range(count):
        event = steps.pop(0) if steps else page_event(chance, target) if target else random_event(chance)
        if event[0] == "story":
            steps = story(event[1])
            event = steps.pop(0)
        where = f"{sent} {event}"
        leaving = guest.leaving()
        oracle.before_event, guest.before_ok = vm.variables.all(), None
        try:
            send(guest, event)
        except AssertionError as fault:
            raise AssertionError(f"{fault}, at event {where}; {replay}") from None
        guest.read_log()
        oracle.take(guest, where)
        if guest.leaving() != leaving:
            steps = []
            if guest.leaving()[0] != leaving[0]:
                guest = open_setup(vm, guest)
                oracle.left(guest.at_power_on, where)
            else:
                # A loader or a shell: the store as setup left it, before the next power-on.
                oracle.left(vm.variables.all(), where)
                guest = power_on(vm)
            oracle.powered_on(guest, where)
            power_cycles += 1
            aim(guest, oracle, where)
        elif sent % EVENTS_BETWEEN_CHECKS == 0:
            oracle.between_saves(where)
    oracle.between_saves("the last")
    oracle.end()
    assert_alive(vm, guest)
    print(f"soak: {count} events, {power_cycles} resets or power-ons; {replay}")


def test_random_input_neither_breaks_setup_nor_stores_without_a_save(vm, request):
    asked = os.environ.get("KORU_SOAK_SEED")
    if not asked and not os.environ.get("KORU_SOAK_TARGET"):
        request.applymarker(pytest.mark.xfail(reason=DEFAULT_SEED_FAULT))
    seed = random.randrange(1 << 32) if asked == "random" else int(asked or DEFAULT_SEED)
    count = int(os.environ.get("KORU_SOAK_VM_EVENTS") or DEFAULT_EVENTS)
    soak(vm, seed, count, os.environ.get("KORU_SOAK_TARGET") or None)


@pytest.mark.parametrize("target, seed, count", PAGE_RUNS)
def test_random_input_on_a_drivers_page_keeps_the_store_to_what_setup_said(vm, target, seed, count):
    soak(vm, seed, count, target)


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
