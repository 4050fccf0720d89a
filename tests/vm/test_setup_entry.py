"""Setup that cannot open says why on the console, and the machine boots after a key."""
import pytest

LOADERS = ["SATA disk", "NVMe disk", "USB stick"]


def answer_box_and_boot(vm, reason):
    """Nothing boots while the box stands."""
    booted = vm.log.count("loader: ")
    vm.wait_for_console(reason)
    assert vm.log.count("loader: ") == booted
    vm.press("enter", wait=False)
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
