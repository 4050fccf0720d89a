"""The front page with its boot pages, the date and time page and the favourites, on real firmware."""
import struct

from harness import boot_variables, dialogs, setup
from harness.boot_variables import NVME, SATA, USB

PANEL = (0x1C, 0x1D, 0x20)
BAND = (0x2B, 0x2C, 0x2D)
TREE = (143, 108, 612, 624)
FAVORITES = (624, 108, 1006, 465)


def tile(place):
    return 170 + 171 * place, 600


def wait_for_front_page(vm):
    vm.wait_for_pixel(480, 720, (0xB4, 0xB7, 0xBB))


def drag(vm, start, end, text, region):
    """Lets go when the region shows the text."""
    vm.move(*start)
    vm.button(True)
    vm.wait_until(lambda: vm.move(*end) or vm.find_text(text, region), "the drag")
    vm.button(False)


def save_and_reset(vm):
    dialogs.confirm(vm, "f10", "Save configuration", stays=False)
    vm.wait_for_reset()


def test_the_front_page_reorders_and_boots(vm):
    setup.enter_setup(vm)
    setup.select_tab(vm, "Exit")
    setup.focus_row(vm, "Start Screen")
    vm.press("enter", "enter")
    wait_for_front_page(vm)
    vm.screenshot("front_page")

    vm.click(*tile(2))
    vm.wait_for_log("loader: firmware")
    vm.wait_for_text("Booted from")
    vm.screenshot("shell")
    vm.press("esc", wait=False)
    wait_for_front_page(vm)

    vm.click(*tile(4))
    entry = vm.wait_for_text("NVMe", (97, 147, 917, 400))
    vm.screenshot("boot_menu_page")
    vm.click(*entry)
    vm.wait_for_log("loader: NVMe")
    vm.press("esc", wait=False)
    wait_for_front_page(vm)

    vm.click(*tile(3))
    vm.wait_for_pixel(4, 160, BAND)
    vm.screenshot("boot_priority")
    drag(vm, (600, 212), (600, 160), "NVMe", (340, 137, 870, 187))
    vm.press("esc", "enter")
    wait_for_front_page(vm)
    assert boot_variables.boot_order(vm)[:3] == [NVME, SATA, USB]

    drag(vm, tile(2), tile(0), "Shell", (90, 648, 250, 680))
    vm.click(*tile(1))
    setup.wait_for_advanced_mode(vm)
    save_and_reset(vm)
    assert vm.variables.get("FPLayoutOrder") == struct.pack("<5H", 7, 5, 6, 8, 9)
    vm.power_on_key("x")
    assert vm.wait_for_log(r"loader: (\w+)")[1] == "NVMe"


def test_f8_in_the_easy_mode_and_setting_the_clock(vm):
    setup.enter_setup(vm, qemu=["-rtc", "base=2023-05-10T09:30:00"])
    vm.click(130, 60)
    vm.wait_for_pixel(4, 400, BAND)
    vm.screenshot("date_time")
    vm.type("13").press("enter")
    vm.wait_for_text("Invalid Input Range", dialogs.BAND)
    vm.press("enter").type("2").press("left").type("2024").press("left").type("29")
    vm.click(558, 539)
    vm.wait_for_text("02/29/2024", setup.FORM)

    vm.press("f7", "f8")
    vm.wait_for_text("Boot Menu", (256, 235, 768, 270))
    vm.screenshot("boot_menu_popup")
    vm.press("down").press("enter", wait=False)
    assert vm.wait_for_log(r"loader: (\w+)")[1] == "NVMe"


def test_favorites_are_edited_kept_and_deleted(vm):
    setup.enter_setup(vm)
    vm.press("f3")
    vm.click_text("Advanced", (15, 108, 142, 300))
    vm.wait_for_text("CPU Configuration", TREE)
    vm.press("right", "down", "down", "down", "enter")
    vm.wait_for_text("Active Cores", FAVORITES)
    vm.screenshot("editor")
    vm.click_text("Overclock Tuner", FAVORITES)
    vm.wait_for_pixel(960, 121, (0x3A, 0x3C, 0x40))
    vm.press("del")
    vm.wait_for_no_text("Overclock Tuner", FAVORITES)
    vm.press("end", "f4")
    setup.wait_for_advanced_mode(vm)
    assert vm.find_text("Active Cores", setup.wait_until_still(vm))
    save_and_reset(vm)
    assert len(vm.variables.get("MyFav")) == 16 * 6

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    setup.select_tab(vm, "My Favorites")
    vm.screenshot("tab")
    assert vm.find_text("Memory Frequency", setup.wait_until_still(vm))
    vm.press("end")
    assert vm.find_text("Active Cores", setup.wait_until_still(vm))
    vm.press("f3")
    vm.click_text("Delete All", (623, 624, 1007, 660))
    vm.wait_for_no_text("Memory Frequency", FAVORITES)
    vm.press("esc")
    save_and_reset(vm)

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    vm.press("f3")
    vm.wait_for_text("Security", TREE)
    assert vm.screenshot().crop((630, 112, 1000, 460)).getcolors() == [(370 * 348, PANEL)]
    assert not vm.variables.get("MyFav")
