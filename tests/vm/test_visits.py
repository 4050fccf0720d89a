"""Setup entered and left twenty times in one boot, on real firmware."""
import re

from harness import dialogs, setup

FREE = r"board: free (\d+) after setup$"
# In KiB. The firmware's own drivers move the figure by a page or two between visits.
NOISE = 16
EASY_MODE_TITLE = (18, 215, 300, 243)
FAN_PAGE_TITLE = (0, 0, 500, 60)
LOADERS = ["SATA disk", "NVMe disk", "USB stick"]


def visit_the_main_screens(vm):
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "SATA Configuration")
    vm.press("esc")
    setup.select_tab(vm, "Tools", "Advanced")
    setup.open_row(vm, "Graphics Card Slots")
    vm.press("esc")
    vm.press("f7")
    vm.wait_for_text("DRAM Status", EASY_MODE_TITLE)
    vm.press("f7")
    setup.wait_for_advanced_mode(vm)
    vm.press("f6")
    vm.wait_for_text("Ventix", FAN_PAGE_TITLE)
    vm.press("esc")
    setup.wait_for_advanced_mode(vm)


def leave_and_come_back(vm):
    """Each loader returns, and when the last has the boot loop comes back to setup."""
    vm.press("esc")
    vm.wait_for_text("Quit without saving?", dialogs.BAND)
    vm.press("enter", wait=False)
    for loader in LOADERS:
        vm.wait_for_log(f"loader: {loader}")
        vm.press("esc", wait=False)
    setup.wait_for_advanced_mode(vm)


def test_twenty_visits_take_no_more_memory_than_two(vm):
    setup.enter_setup(vm, "trace-memory")
    for _ in range(20):
        visit_the_main_screens(vm)
        leave_and_come_back(vm)
    free = [int(kibibytes) for kibibytes in re.findall(FREE, vm.log, re.M)]
    print(f"Free after each visit, in KiB: {free}")
    assert len(free) == 20 and free[-1] >= free[1] - NOISE
