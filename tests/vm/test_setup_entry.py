"""Setup that cannot open, or that runs out of memory, says so on the console, and the machine boots after a key."""
import itertools

import pytest

from harness import dialogs, setup

LOADERS = ["SATA disk", "NVMe disk", "USB stick"]
CLOSED = "Setup ran out of memory and has closed."
# The least guest memory in which the README says that a whole session works.
SESSION_MEBIBYTES = 176
EASY_MODE_TITLE = (18, 215, 300, 243)
FAN_PAGE_TITLE = (0, 0, 500, 60)
FAVORITES_TREE = (143, 108, 612, 624)
FLASH_DIALOG = (200, 229, 860, 400)
FLASH_FILES = (320, 230, 980, 480)


def answer_box_and_boot(vm, reason):
    """Nothing boots while the box stands."""
    booted = vm.log.count("loader: ")
    vm.wait_for_console(reason)
    assert vm.log.count("loader: ") == booted
    vm.press("enter", wait=False)
    # With little memory the firmware may list the drives in another order.
    vm.wait_until(lambda: vm.log.count("loader: ") > booted, "a boot after the box")


@pytest.mark.parametrize("lacking, reason", [
    ({"options": ["--display", "none"]}, "Setup cannot open: the firmware offers no"),
    ({"board": ["no-mouse"]}, "Setup cannot open: the board's mouse"),
])
def test_without_a_screen_or_a_mouse_del_says_why_each_time(vm, lacking, reason):
    vm.start_with_key("del", *lacking.get("board", []), options=lacking.get("options", []))
    answer_box_and_boot(vm, reason)
    vm.wait_for_log(f"loader: {LOADERS[0]}")
    vm.press("esc", wait=False)
    for loader in LOADERS[1:]:
        vm.wait_for_log(f"loader: {loader}")
        vm.press("esc", wait=False)
    # When every option has returned, setup would open: the box comes again, and then the options.
    vm.wait_until(lambda: reason in vm.console and "Booted from" not in vm.console, "the box to come again")
    answer_box_and_boot(vm, reason)


@pytest.mark.parametrize("mebibytes", [64, 96])
def test_too_little_memory_keeps_setup_closed(vm, mebibytes):
    vm.start_with_key("del", qemu=["-m", str(mebibytes)])
    answer_box_and_boot(vm, "Setup cannot open: there is not enough")


def test_running_out_of_memory_closes_setup(vm):
    """At this size the advanced mode's first frame fits, and not much more: going round the screens runs memory out.
    None of these keys closes the box."""
    setup.enter_setup(vm, qemu=["-m", "128"])
    for key in itertools.islice(itertools.cycle(["f7", "f7", *["right"] * 7, *["left"] * 7]), 200):
        if CLOSED in vm.console:
            break
        vm.press(key)
    vm.wait_for_console(CLOSED)
    vm.screenshot("closed")
    answer_box_and_boot(vm, CLOSED)


def visit_every_screen(vm):
    """Each tab, F10, the easy mode, the fan page and the favourites editor; the advanced mode stands on Main after it."""
    for current, tab in itertools.pairwise(["Main", *setup.TABS, "Main"]):
        setup.select_tab(vm, tab, current)
    for key, text, region in [("f10", "Save", dialogs.BAND), ("f7", "DRAM Status", EASY_MODE_TITLE),
                              ("f6", "Ventix", FAN_PAGE_TITLE), ("f3", "Security", FAVORITES_TREE)]:
        vm.press(key)
        vm.wait_for_text(text, region)
        vm.press("f7" if key == "f7" else "esc")
        setup.wait_for_advanced_mode(vm)


def test_a_session_over_every_screen_ends_in_the_flash_utility(vm):
    """The first round builds what later rounds use again: the second, and the flash utility after it, need no more."""
    setup.enter_setup(vm, qemu=["-m", str(SESSION_MEBIBYTES)])
    for _ in range(2):
        visit_every_screen(vm)
    setup.select_tab(vm, "Tools")
    vm.press("home")
    setup.focus_row(vm, "Flash")
    vm.press("enter")
    vm.wait_for_text("BIOS update method", FLASH_DIALOG)
    vm.press("enter", "enter")
    vm.wait_for_text("5010", FLASH_FILES)
    vm.press("esc")
    vm.wait_for_text("want to leave", FLASH_DIALOG)
    vm.press("enter")
    setup.wait_for_advanced_mode(vm)
    assert CLOSED not in vm.console
