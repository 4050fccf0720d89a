"""From power-on to an operating system."""
import hashlib
import io
import re
import struct

from PIL import Image

from harness import boot_variables as boot
from harness import dialogs
from harness import setup
from koru import linux
from koru.hii import ucs2
from koru.machine import BUILD

PROMPT_AREA = (250, 670, 780, 725)
SCAN_F9 = 0x13
SETUP_OPENS = r"Setup: \d+ form sets"

# 40 % of the width, with its middle 38.2 % down the screen.
LOGO = (307, 229, 716, 357)
SMALL_LOGO = (112, 89, 280, 142)


def shows_small_logo(screen):
    with Image.open(BUILD / "generated/boot/small_logo.bmp") as logo:
        return screen.crop(SMALL_LOGO).tobytes() == logo.tobytes()


def leave_loader(vm, expected):
    vm.wait_for_log(f"loader: {expected}")
    vm.press("esc", wait=False)


def test_an_untouched_board_boots_each_drive_in_turn(vm):
    vm.start()
    leave_loader(vm, 'SATA disk, Boot0001, "quiet splash"')
    leave_loader(vm, 'NVMe disk, Boot0002, "quiet splash"')
    vm.wait_for_log(r"booting Boot0003: UEFI: USB stick \(128MB\) $")
    vm.wait_for_console("Booted from the USB stick")
    leave_loader(vm, 'USB stick, Boot0003, ""')
    vm.wait_for_log(SETUP_OPENS)
    assert boot.boot_order(vm) == [boot.SATA, boot.NVME, boot.USB]


def test_the_firmware_that_enforces_secure_boot_starts_the_signed_board(vm):
    vm.enforce_secure_boot()
    setup.enter_setup(vm)
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "Secure Boot Configuration")
    vm.wait_for_text("Enabled", setup.FORM)
    vm.press("esc")
    setup.select_tab(vm, "Boot", "Advanced")
    setup.open_row(vm, "Secure Boot")
    vm.wait_for_text("Keys Can Be Enrolled", setup.FORM)
    vm.screenshot("secure-boot")
    # With the keys enrolled only "Active" says Yes, and the switch is on, as the firmware's own is.
    assert abs(vm.find_text("Yes", setup.FORM)[1] - vm.find_text("Active", setup.FORM)[1]) < 10
    assert switch_is_on(vm) and vm.variables.get("SecureBootSetup") == b"\x01"
    setup.open_row(vm, "Key Status")
    vm.wait_for_text("Platform Key (PK)", setup.FORM)
    vm.screenshot("key-status")
    # The store holds PK, KEK, db and dbx, but no dbt and no dbr; the rows are in that order.
    assert abs(vm.find_text("Custom", setup.FORM)[1] - vm.find_text("Platform Key", setup.FORM)[1]) < 10
    assert abs(vm.find_text("Not Enrolled", setup.FORM)[1] - vm.find_text("Time Stamp Keys", setup.FORM)[1]) < 10


def test_secure_boot_switched_off_on_the_board_is_off_in_the_firmware_after_the_reset(vm):
    # The board hands a saved switch to the firmware, which goes by it from the next start.
    turn_a_switch_off_on_the_enforcing_firmware(vm, "Boot", "Secure Boot", "Secure Boot")
    dialogs.save_and_reset(vm, "Secure Boot [Enabled]->[Disabled]")
    assert vm.variables.get("SecureBootEnable") == b"\x00"

    open_the_boards_secure_boot_page_after_the_reset(vm)
    vm.screenshot("secure-boot")
    assert not switch_is_on(vm) and not vm.find_text("Yes", setup.FORM)
    vm.press("esc")
    setup.select_tab(vm, "Advanced", "Boot")
    setup.open_row(vm, "Secure Boot Configuration")
    vm.wait_for_text("Disabled", setup.FORM)


def test_attempt_secure_boot_switched_off_on_the_firmwares_page_stays_off(vm):
    # The firmware's page writes its switch at once and asks setup to save the page, so F10 finds nothing left to
    # save; the board's switch then follows the firmware's.
    turn_a_switch_off_on_the_enforcing_firmware(vm, "Advanced", "Secure Boot Configuration", "Attempt Secure Boot",
                                                wait=False)
    dialogs.close_driver_box(vm)
    vm.wait_for_log("Setup: a page saves its own values")
    dialogs.save_and_reset(vm, "You have not made any changes")
    assert vm.variables.get("SecureBootEnable") == b"\x00" and vm.variables.get("SecureBootSetup") == b"\x00"
    assert "handed to the firmware" not in vm.log

    open_the_boards_secure_boot_page_after_the_reset(vm)
    assert not switch_is_on(vm)


def turn_a_switch_off_on_the_enforcing_firmware(vm, tab, page, row, wait=True):
    """Opens setup with Secure Boot on and presses Enter on the switch; wait=False where a driver's box answers it."""
    vm.enforce_secure_boot()
    setup.enter_setup(vm)
    setup.select_tab(vm, tab)
    setup.open_row(vm, page)
    setup.focus_row(vm, row)
    vm.press("enter", wait=wait)


def open_the_boards_secure_boot_page_after_the_reset(vm):
    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    setup.select_tab(vm, "Boot")
    setup.open_row(vm, "Secure Boot")
    vm.wait_for_text("Keys Can Be Enrolled", setup.FORM)


def switch_is_on(vm):
    """Whether the switch on the page shows On: the chosen half of it is the lighter."""
    screen = vm.screenshot()
    halves = [vm.find_text(half, (580, setup.FORM[1], setup.FORM[2], setup.FORM[3])) for half in ("On", "Off")]
    on, off = (sum(screen.getpixel((x - 25, y))) for x, y in halves)
    return on > off


def test_tab_trades_the_logo_for_the_messages(vm):
    boot.set_timeout(vm, boot.WAIT_FOR_A_KEY)
    vm.start()
    vm.wait_for_log("board: boot flow starts")
    vm.wait_for_text("Please press DEL or F2 to enter UEFI BIOS setting", PROMPT_AREA)
    drawn = vm.screenshot("logo").crop((0, 0, 1024, 600)).getbbox()
    assert drawn and all(abs(edge - expected) < 25 for edge, expected in zip(drawn, LOGO))

    vm.press("tab")
    vm.wait_for_console("Koru Reference Board")
    vm.wait_for_console("Found: SATA disk, 256 MB")
    screen = vm.screenshot("messages")
    assert shows_small_logo(screen) and not screen.crop(PROMPT_AREA).getbbox()

    vm.press("del")
    vm.wait_for_log(SETUP_OPENS)


def test_messages_scroll_below_the_small_logo(vm):
    boot.turn_logo_off(vm)
    boot.set_timeout(vm, boot.WAIT_FOR_A_KEY)
    vm.start("many-messages")
    vm.wait_for_log("board: boot flow starts")
    vm.wait_for_console("#" * 20)
    assert re.search(r"Message 30\s*\n={80}\s*\n#{20}", vm.console) and "Koru Reference Board" not in vm.console
    assert shows_small_logo(vm.screenshot("scrolled"))


def test_boot_next_holds_once_and_damage_is_passed_over(vm):
    boot.set_timeout(vm, 0)
    boot.set_global(vm, "Boot0010", struct.pack("<IH", 1, 400) + ucs2("Cut short") + b"\x04\x01")
    boot.set_boot_option(vm, 0x11, "Gone", boot.short_form_path(vm.sata, r"\MISSING.EFI"))
    boot.set_boot_option(vm, 0x12, "Once", boot.short_form_path(vm.nvme, r"\EFI\KORU\LOADER.EFI"))
    boot.set_boot_order(vm, 0x11)
    # The generic firmware would take a BootNext that was there at power-on for its own.
    vm.start("damaged-logo", "boot-next=12")
    vm.wait_for_log("Boot0010 is damaged")
    leave_loader(vm, "NVMe disk, Boot0012")
    vm.wait_for_log("Boot0011 returned: .*(Not Found|NOT_FOUND)")
    vm.wait_for_log("loader: SATA disk, Boot0001")
    assert vm.variables.get("BootNext") is None


def test_a_hot_key_boots_its_option_until_that_changes(vm):
    path = boot.short_form_path(vm.nvme, r"\EFI\KORU\LOADER.EFI")
    boot.set_timeout(vm, 0)
    boot.set_boot_option(vm, 0x10, "Rescue", path)
    boot.bind_key(vm, 0x10, SCAN_F9, 0x10)
    vm.start_with_key("f9")
    assert vm.wait_for_log(r"loader: .*(Boot\w+)")[1] == "Boot0010"

    vm.stop()
    boot.set_boot_option(vm, 0x10, "Rescue", path, ucs2("changed"))
    vm.start_with_key("f9")
    assert vm.wait_for_log(r"loader: .*(Boot\w+)")[1] == "Boot0001"


LINUX_REPORT = """
mount -t efivarfs efivarfs /sys/firmware/efi/efivars
echo
echo current=$(cat /sys/firmware/efi/efivars/BootCurrent-* | tail -c 2 | od -An -tx2 | tr -d " ")
echo table=$(od -An -v -tx1 /sys/firmware/acpi/tables/BGRT | tr -d ' \\n')
cd /sys/firmware/acpi/bgrt
echo origin=$(cat xoffset),$(cat yoffset)
echo pixels=$(tail -c +55 image | md5sum | cut -c1-32)
echo report=done
"""


def test_debian_boots_and_finds_the_logo(vm):
    vm.sata.write("vmlinuz.efi", linux.kernel().read_bytes())
    vm.sata.write("initrd.img", linux.initramfs(LINUX_REPORT, ["efivarfs"]))
    boot.set_boot_option(vm, 0x1A, "Debian", boot.short_form_path(vm.sata, r"\vmlinuz.efi"),
                         ucs2(r"initrd=\initrd.img console=ttyS0 quiet"))
    boot.bind_key(vm, 0x10, SCAN_F9, 0x1A)
    boot.set_timeout(vm, boot.WAIT_FOR_A_KEY)
    vm.start()
    vm.wait_for_log("board: boot flow starts")
    logo = io.BytesIO()
    vm.screenshot().crop(LOGO).save(logo, "BMP")
    vm.press("f9", wait=False)

    vm.wait_until(lambda: b"report=done" in vm.serial, "Linux to report", timeout=300, pause=0.5)
    report = dict(re.findall(r"(\w+)=(\S*)\r?$", vm.serial.decode("latin-1"), re.M))
    assert report["current"] == "001a"
    table = bytes.fromhex(report["table"])
    assert table[10:14] == b"KORU" and sum(table) % 256 == 0
    assert report["origin"] == f"{LOGO[0]},{LOGO[1]}"
    assert report["pixels"] == hashlib.md5(logo.getvalue()[54:]).hexdigest()
