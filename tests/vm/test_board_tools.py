"""The board's readings, the slot panels and the hook handlers."""
import re

from harness import setup

ITEM_CONTROL = "0024FD50-3BC1-436C-BDDD-2C92515C1285"
SIDEBAR = (846, 110, 1024, 688)
CPU_FAN_SPEED = (586, 284, 800, 310)
PROMPT = (300, 680, 724, 712)
MISPLACED = (0xCC, 0x0C, 0x2D)
TOOLTIP = (0xFF, 0xFF, 0xFF)


def save(vm):
    vm.press("f10")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    return int.from_bytes(vm.variables.get("SetUpdateCountVar"), "little")


def test_readings_move_and_a_misplaced_card_is_pointed_out(vm):
    setup.enter_setup(vm, "cpu=800F11", "cards=2")
    vm.wait_for_text("3600 MHz", SIDEBAR)
    setup.select_tab(vm, "Monitor")
    vm.wait_for_text("RPM", CPU_FAN_SPEED, timeout=30)
    first = vm.screenshot("monitor").crop(setup.FORM).tobytes()
    vm.wait_until(lambda: vm.screenshot().crop(setup.FORM).tobytes() != first, "a reading to move")

    setup.select_tab(vm, "Tools", "Monitor")
    setup.open_row(vm, "Graphics Card Slots")
    vm.wait_for_pixel(200, 265, MISPLACED)
    vm.wait_for_text("running at x8", (316, 268, 560, 290), timeout=30)
    assert MISPLACED not in (vm.screenshot().getpixel((200, y)) for y in (205, 325))
    vm.move(48, 265)
    vm.wait_for_pixel(200, 340, TOOLTIP)
    vm.screenshot("slots")

    vm.press("f7")
    vm.wait_for_text("1000.2GB", (366, 240, 720, 430), timeout=30)
    vm.screenshot("drives")


def test_a_board_without_any_service_saves_and_counts_its_saves(vm):
    missing = "registers pci monitor clock-info voltages cpu-name dimm-info chipset-link hash tpm".split()
    setup.enter_setup(vm, *(f"no-{part}" for part in missing))
    vm.press("f7")
    vm.wait_for_text("N/A")
    vm.screenshot("bare")
    assert save(vm) == 1
    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    assert save(vm) == 2


def test_the_optional_drivers_take_part_in_a_boot_without_a_prompt(vm):
    vm.variables.set("SIBoardItemControl", ITEM_CONTROL, bytes(29))
    vm.nvme.write("EFI/Other/Boot/bootmgfw.efi", vm.nvme.read("EFI/KORU/LOADER.EFI"))
    vm.start("reset-request", "post-key-service", "boot-notify", "legacy-tables", "boot-folder=Other")
    vm.wait_for_log("boot flow starts")
    screen = vm.screenshot("no_prompt")
    assert screen.getbbox() and not screen.crop(PROMPT).getbbox()

    vm.wait_for_log("loader: NVMe")
    vm.press("esc", wait=False)
    vm.wait_for_log("loader: SATA")
    vm.press("esc", wait=False)
    vm.wait_for_log("an EFI boot has returned")
    assert re.search("power on.*power on.*keys are polled.*table RSD .*table IFE.*EFI boot starts", vm.log, re.S)
