"""The easy mode on real firmware."""
import struct

from harness import boot_variables, setup
from harness.boot_variables import NVME, SATA, USB

# Regions, as (left, top, right, bottom).
TEMPERATURE_GRAPH = (298, 145, 498, 195)
CPU_TEMPERATURE = (300, 119, 400, 147)
CPU_FAN_SPINNER = (22, 481, 53, 512)
CHASSIS_FAN_1 = (236, 494, 360, 518)
MODE_BUTTON = (810, 254, 934, 278)
DIALOG = (256, 229, 768, 639)

RIGHT_ARROW = (952, 266)
BOOT_ICON_X = 760
TUNING_MODE_BYTE = 459
HIDDEN = 8


def boot_icon_y(index):
    return 374 + 54 * index + 27


def boot_icon_name(vm, index):
    return vm.screenshot().crop((795, boot_icon_y(index) - 20, 1000, boot_icon_y(index) + 20)).tobytes()


def wait_for_easy_mode(vm):
    vm.wait_for_text("DRAM Status", (18, 215, 300, 243))


def wait_for_change(vm, region):
    before = vm.screenshot().crop(region).tobytes()
    vm.wait_until(lambda: vm.screenshot().crop(region).tobytes() != before, f"{region} to change")


def has_red(vm, region):
    return any(red > 0xC0 and green < 0x30 for red, green, _ in vm.screenshot().crop(region).getdata())


def test_readings_move_and_a_hot_processor_turns_red(vm):
    setup.enter_setup(vm, "sensors=0A00:850,0A06:0")
    vm.press("f7")
    wait_for_easy_mode(vm)
    vm.wait_for_text("8-Core Processor", (18, 110, 290, 200))
    vm.wait_for_text("N/A", CHASSIS_FAN_1)
    assert has_red(vm, CPU_TEMPERATURE)
    wait_for_change(vm, CPU_FAN_SPINNER)
    wait_for_change(vm, TEMPERATURE_GRAPH)
    vm.screenshot("hot")
    vm.press("f7")
    setup.wait_for_advanced_mode(vm)


def test_a_dragged_order_and_a_tuning_mode_outlast_the_reset(vm):
    hidden, *others = range(0x20, 0x29)
    for number in hidden, *others:
        boot_variables.set_boot_option(vm, number, f"System {number}", boot_variables.node(4, 4, bytes(2)))
    name = f"Boot{hidden:04X}"
    boot_variables.set_global(vm, name, struct.pack("<I", 1 | HIDDEN) + vm.variables.get(name)[4:])
    setup.enter_setup(vm)
    vm.stop()
    boot_variables.set_boot_order(vm, SATA, hidden, NVME, USB, *others)

    setup.enter_setup(vm)
    vm.press("f7")
    wait_for_easy_mode(vm)
    vm.screenshot("easy")
    vm.click(*RIGHT_ARROW)
    vm.wait_until(lambda: has_red(vm, MODE_BUTTON), "KORU Optimal")

    first_name = boot_icon_name(vm, 0)
    vm.move(BOOT_ICON_X, boot_icon_y(1))
    vm.button(True)
    vm.move(BOOT_ICON_X, boot_icon_y(0) - 15)
    vm.wait_until(lambda: boot_icon_name(vm, 1) == first_name, "the first icon to make way")
    vm.button(False)
    vm.press("f10")
    vm.wait_for_text("Save", DIALOG)
    vm.press("enter")
    vm.wait_for_reset()
    # The generic firmware appends options of its own at each power-on.
    assert boot_variables.boot_order(vm)[:12] == [NVME, hidden, SATA, USB, *others]
    assert vm.variables.get("Setup")[TUNING_MODE_BYTE] == 2

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    vm.press("f7")
    wait_for_easy_mode(vm)
    assert has_red(vm, MODE_BUTTON)
    vm.screenshot("saved")
    vm.start()
    vm.wait_for_log("loader: NVMe")
