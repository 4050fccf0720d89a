"""How deep the stack goes on real firmware, along the heavy paths: text, pictures, forms, dialogs and files."""
from harness import dialogs, setup, stack

# Regions, as (left, top, right, bottom).
EASY_MODE_TITLE = (18, 215, 300, 243)
FAN_PAGE_TITLE = (0, 0, 500, 60)
WIZARD = (190, 180, 840, 550)
FLASH_DIALOG = (200, 229, 860, 400)
FILE_LIST = (320, 230, 980, 480)


def open_and_leave(vm, prompt):
    setup.open_row(vm, prompt)
    vm.press("esc")
    setup.wait_until_still(vm)


def press_and_wait(vm, key, text, region):
    vm.press(key)
    vm.wait_for_text(text, region)


def read_an_update(vm):
    setup.select_tab(vm, "Tools", "Advanced")
    vm.press("enter")
    vm.wait_for_text("BIOS update method", FLASH_DIALOG)
    vm.press("enter", "enter")
    vm.click(900, vm.wait_for_text("5010", FILE_LIST)[1])
    vm.wait_for_text("read this file", FLASH_DIALOG)
    vm.press("enter")
    vm.wait_for_text("Ver. 5010", FLASH_DIALOG)
    vm.click(*dialogs.SECOND_BUTTON)
    vm.wait_for_no_text("Ver. 5010", FLASH_DIALOG)
    vm.press("esc", "enter")
    setup.wait_for_advanced_mode(vm)


def test_the_deepest_paths_keep_to_half_of_the_stack(vm):
    setup.enter_setup(vm, "trace-stack", "cards=2")
    for previous, tab in zip(setup.TABS[1:], setup.TABS[2:]):
        setup.select_tab(vm, tab, previous)
    setup.select_tab(vm, "Advanced", "Exit")
    for prompt in ["CPU Configuration", "SATA Configuration", "Onboard Devices", "PCI Subsystem", "USB Configuration",
                   "Power Management", "Network Stack", "Trusted Computing"]:
        open_and_leave(vm, prompt)
    dialogs.confirm(vm, "f5", "Load Optimized Defaults?")
    press_and_wait(vm, "f7", "DRAM Status", EASY_MODE_TITLE)
    vm.press("f7")
    setup.wait_for_advanced_mode(vm)
    press_and_wait(vm, "f6", "Ventix", FAN_PAGE_TITLE)
    vm.press("esc")
    setup.wait_for_advanced_mode(vm)
    press_and_wait(vm, "f11", "3600 MHz", WIZARD)
    vm.press("esc")
    setup.wait_for_advanced_mode(vm)
    read_an_update(vm)
    vm.press("esc")
    vm.wait_for_text("Quit without saving?", dialogs.BAND)
    vm.press("enter", wait=False)
    vm.wait_for_log("before booting")
    depth, when = stack.deepest(vm)
    print(f"The deepest stack was {depth} bytes, logged {when}.")
    assert depth < stack.LIMIT
