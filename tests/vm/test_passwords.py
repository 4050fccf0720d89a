"""Setup and drive passwords, and the text dialogs, on real firmware."""
import re
import struct

from harness import setup
from koru.command import ROOT

PASSWORD_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
BLUE, RED, CYAN = (0, 0, 0x98), (0x98, 0, 0), (0, 0x98, 0x98)


def install_passwords(vm, user="", administrator=""):
    settings = (ROOT / "build/firmware/generated/resources/build_settings.h").read_text()
    multiplier = int(re.search(r"kPasswordMultiplier = (\w+)", settings)[1], 0)

    def field(text):
        codes = [ord(c) ^ (i * multiplier & 0xFFFF) for i, c in enumerate(text.upper().ljust(20, "\0"), 1)]
        return struct.pack("<20H", *codes) if text else bytes(40)

    vm.variables.set("ZEPLVXSetup", PASSWORD_GUID, field(user) + field(administrator) + b"\1")


def wait_for_box(vm, text):
    vm.wait_for_console(text)
    vm.wait_until(lambda: (screen := vm.screenshot()).getpixel((screen.width // 2, screen.height // 2 + 16)) == BLUE,
                  "a blue box in the middle of the screen")


def colours(vm):
    return {colour for _, colour in vm.screenshot().getcolors(1 << 20)}


def test_the_user_password_and_the_drive_password_lead_to_a_boot_with_the_drive_frozen(vm):
    install_passwords(vm, user="secret")
    vm.start("ata-drive=DISK")
    wait_for_box(vm, "Enter Password")
    vm.type("wrong")
    vm.wait_for_console("│ *****")
    vm.screenshot("password")
    vm.press("enter")
    vm.wait_for_console("Invalid Password")
    vm.press("enter")
    vm.type("SECRET\n")

    vm.wait_for_console("P2:KORU SATA SSD 256GB")
    vm.wait_for_console("Press ESC To Enter Master Password")
    vm.screenshot("drive")
    vm.type("disk\n")
    vm.wait_for_log("ATA command F2 done")
    vm.wait_for_log("ATA command F5 done; the drive is frozen")
    vm.wait_for_log("loader: ")
    assert "secret" not in vm.log.lower() and b"secret" not in vm.serial.lower()


def test_three_wrong_passwords_leave_the_machine_deaf_on_a_small_console(vm):
    install_passwords(vm, user="secret")
    vm.start("small-console")
    wait_for_box(vm, "Enter Password")
    vm.type("a\n\nb\n\nc").press("enter", wait=False)
    vm.wait_for_log("status code: type 80000002 value 03051001")
    vm.press(*"\nsecret\n", wait=False).wait_for_text("Invalid Password")
    left, top, right, bottom = vm.screenshot().getbbox()
    assert (right - left, bottom - top) == (24 * 8, 5 * 19), "the box is whole"
    assert abs(left + right - vm.screenshot().width) <= 16 and abs(top + bottom - vm.screenshot().height) <= 19
    assert "boot flow starts" not in vm.log


def test_an_administrator_password_guards_only_setup(vm):
    install_passwords(vm, administrator="admin")
    vm.start_with_key("del")
    vm.wait_for_log("board: boot flow starts")
    wait_for_box(vm, "Enter Password")
    vm.type("Admin\n")
    setup.wait_for_advanced_mode(vm)


def test_another_driver_uses_every_text_dialog(vm):
    vm.start("dialogs")
    for keys, choice in (["right", "enter"], 1), (["enter"], 0):
        vm.wait_for_text("Shall the tour go on")
        vm.screenshot("question")
        vm.press(*keys).wait_for_log(f"message box EFI_SUCCESS, choice {choice}")

    vm.wait_for_console("Cancel")
    vm.wait_until(lambda: RED in colours(vm), "a red box")
    vm.screenshot("warning")
    vm.press("right", "right", "enter").wait_for_log("extended box EFI_SUCCESS, choice 2")

    vm.wait_for_console("70%")
    vm.wait_until(lambda: CYAN in colours(vm), "a cyan bar")
    vm.screenshot("progress")
    vm.press("q").wait_for_log("progress box, key q")

    vm.wait_for_console("Entry 18")
    vm.press("down", "up", "up")
    vm.wait_for_console("Entry 39")
    vm.screenshot("menu")
    vm.press("h").wait_for_log("menu EFI_SUCCESS, entry 30")
    vm.press("down", "esc").wait_for_log("menu EFI_ABORTED, entry 3$")

    vm.wait_for_console("Masked word")
    vm.type("a!2\nb!")
    vm.wait_for_console("[**  ")
    vm.screenshot("input")
    vm.press("enter").wait_for_log("input box EFI_SUCCESS, texts '12' 'b!'")
    vm.wait_for_log("information box EFI_SUCCESS")
    vm.wait_for_log("loader: ")
