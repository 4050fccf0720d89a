"""The flash utility, screen capture and profiles, on real FAT volumes and with the real flash module."""
import subprocess
import time

from harness import setup
from koru import machine
from koru.update_image import update_image

UPDATE = "KORU-5010.CAP"
DIALOG = (200, 229, 860, 400)
FILE_LIST = (320, 230, 980, 480)
TITLE = (40, 60, 850, 100)
PATH_LINE = (40, 170, 980, 200)
BAR_COLOUR = (0xF0, 0x80, 0x40)


def image(version="5011", **keywords):
    return update_image((machine.BUILD / "FlashModule.efi").read_bytes(), version, **keywords)


def flash_is_blank(vm):
    return not any(vm.flash.read_bytes()[:1 << 22])


def open_utility(vm, *board):
    """The stick is the first drive."""
    setup.enter_setup(vm, *board)
    setup.select_tab(vm, "Tools")
    vm.press("enter")
    vm.wait_for_text("BIOS update method", DIALOG)
    vm.screenshot("method")
    vm.press("enter", "enter")
    vm.wait_for_text("5010", FILE_LIST)


def click_row(vm, name):
    """The pointer would hide the row below from the text recognition."""
    vm.click(900, vm.wait_for_text(name, FILE_LIST)[1])


def choose(vm, name, answer):
    click_row(vm, name)
    vm.wait_for_text("read this file", DIALOG)
    vm.press("enter")
    vm.wait_for_text(answer, DIALOG)


def test_the_sticks_update_is_flashed_and_reported(vm):
    vm.usb.write("OLD/FIRST.CAP", b"junk")
    open_utility(vm)
    click_row(vm, "OLD")
    vm.wait_for_text("FIRST", FILE_LIST)
    vm.press("enter")
    vm.wait_for_text("5010", FILE_LIST)
    vm.screenshot("utility")
    choose(vm, "5010", "Ver. 5010")
    vm.screenshot("question")
    vm.press("enter")
    vm.wait_for_pixel(300, 650, BAR_COLOUR)
    vm.screenshot("progress")
    # The name that the image's model and version give.
    assert vm.find_text("File Path: fs0:\\ZYG VANTA Q100-K DARIVI-KORU-5010.CAP", PATH_LINE)
    vm.wait_for_log("version 5010 written")
    vm.wait_for_log("console input locked")
    finished = time.monotonic()
    vm.wait_for_reset()
    assert time.monotonic() - finished > 4
    vm.wait_for_log("board: firmware version 5010")
    assert vm.flash.read_bytes().startswith(vm.usb.read(UPDATE))


def test_bad_images_are_refused_and_a_failure_can_be_answered(vm):
    good = image(nested=False)
    refusals = {"JUNK": (b"junk" * 2000, "not a UEFI"), "SHORT": (good[:-100], "not a UEFI"),
                "FOREIGN": (image(model="Another board"), "not a proper"),
                "ALTERED": (good[:-1] + b"\0", "not a proper")}
    for name, (contents, _) in refusals.items():
        vm.usb.write(f"{name}.CAP", contents)
    open_utility(vm, "flash-fault")
    for name, (_, message) in refusals.items():
        choose(vm, name, message)
        vm.press("enter")
    assert vm.log.count("flash module: started") == 1 and flash_is_blank(vm)

    choose(vm, "5010", "Ver. 5010")
    vm.press("enter")
    vm.wait_for_text("could not be written", DIALOG)
    vm.screenshot("failure")
    vm.press("enter", "esc")
    vm.wait_for_text("want to leave", DIALOG)


def test_a_capsule_is_flashed_without_a_question(vm):
    vm.start(f"flash-update={UPDATE}")
    vm.wait_for_log("version 5010 written")
    vm.wait_for_log("board: firmware version 5010")
    vm.wait_for_log("loader: ")


def test_captures_and_profiles_reach_the_stick(vm):
    setup.enter_setup(vm, "service-client", "own-forms-only")
    setup.wait_until_still(vm)
    shown = vm.screenshot("page")
    vm.press("f12")
    vm.wait_for_text("select the USB", DIALOG)
    vm.screenshot("capture")
    vm.press("enter")
    vm.wait_for_text("Image saved in", DIALOG)
    vm.press("enter")
    [name] = [name for name in vm.usb.files() if name.endswith(".BMP")]
    picture = vm.usb.read(name)
    assert len(name) == 16 and len(picture) == 3145782
    form = subprocess.run("convert bmp:- -alpha off -crop 580x466+0+111 -depth 8 rgb:-".split(), input=picture,
                          capture_output=True, check=True).stdout
    assert form == shown.crop((0, 111, 580, 577)).tobytes()

    setup.select_tab(vm, "Advanced")
    setup.focus_row(vm, "Service Client")
    vm.press("enter")
    setup.focus_row(vm, "Profiles")
    vm.press("enter")
    vm.wait_for_text("allows you to load", TITLE)
    for key in "f2", "ctrl+f2":
        vm.press(key).type("b\n")
        vm.wait_for_text("saved successfully", DIALOG)
        vm.press("enter")
    vm.press("f2").type("b\n")
    vm.wait_for_text("saved successfully", DIALOG)
    vm.press("enter")
    vm.wait_for_text("CMO", FILE_LIST)
    vm.screenshot("profiles")
    click_row(vm, "CMO")
    vm.wait_for_text("want to load", DIALOG)
    vm.press("enter")
    vm.wait_for_text("loaded successfully", DIALOG)
    assert [name for name in vm.usb.files() if name.startswith("b")] == ["b_setting.txt", "b.CMO"]
    assert "\r\nFast Boot [" in vm.usb.read("b_setting.txt").decode("utf-16")

    vm.qmp("device_del", id="stick")
    vm.press("enter", "f2").type("c\n")
    vm.wait_for_text("OC Profile", DIALOG)
    vm.press("enter", "esc", "enter")
    vm.wait_for_log("client: profiles EFI_SUCCESS")
    vm.press("enter")
    vm.wait_for_text("Unable to launch", DIALOG)
    vm.press("f12")
    vm.wait_for_text("Screen Capture Failed", DIALOG)


def test_the_capture_box_lets_go_of_a_stick_that_is_pulled(vm):
    setup.enter_setup(vm)
    vm.press("f12")
    vm.wait_for_text("select the USB", DIALOG)
    vm.qmp("device_del", id="stick")
    vm.wait_for_text("Please ensure that USB flash drive", DIALOG)
    vm.screenshot("pulled")
    vm.press("enter")
    setup.wait_for_advanced_mode(vm)
    assert not [name for name in vm.usb.files() if name.endswith(".BMP")]
