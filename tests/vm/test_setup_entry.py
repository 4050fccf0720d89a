"""Setup that cannot open, or that runs out of memory, says so on the console, and the machine boots after a key."""
import itertools

import pytest

from harness import setup

LOADERS = ["SATA disk", "NVMe disk", "USB stick"]
CLOSED = "Setup ran out of memory and has closed."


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
