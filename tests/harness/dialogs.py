"""Answering the graphical dialogs at 1024 x 768."""
from harness import setup

PROGRESS_BAR = (0xF0, 0x80, 0x40)
# A driver's own box, which the firmware's text font draws: the screen reader cannot read it.
DRIVER_BOX_BLUE = (0, 0, 152)
DRIVER_BOX_MIDDLE = (512, 350)
SECOND_BUTTON = (725, 551)

# Regions, as (left, top, right, bottom).
BAND = (190, 229, 840, 520)
BOTTOM_BAR = (512, 700, 1024, 732)


def confirm(vm, key, question, stays=True):
    """Presses a key that asks a question, and then Ok. With stays=False that ends setup."""
    vm.press(key)
    vm.wait_for_text(question, BAND)
    vm.press("enter", wait=stays)
    if stays:
        setup.wait_for_advanced_mode(vm)


def save_and_reset(vm, listed):
    """F10, waits for the save page to show `listed`, and Ok, which saves and resets the machine."""
    vm.press("f10")
    vm.wait_for_text(listed, BAND)
    vm.press("enter", wait=False)
    vm.wait_for_reset()


def open_from_row(vm, prompt, text):
    """Activates a row of the form, and waits for a dialog that shows `text`."""
    setup.wait_for_advanced_mode(vm)
    setup.focus_row(vm, prompt)
    vm.press("enter")
    vm.wait_for_text(text, BAND)


def close_driver_box(vm):
    """Waits for a box that a driver's callback shows, and answers it with Enter."""
    vm.wait_for_pixel(*DRIVER_BOX_MIDDLE, DRIVER_BOX_BLUE)
    vm.press("enter", wait=False)
    vm.wait_until(lambda: vm.screenshot().getpixel(DRIVER_BOX_MIDDLE) != DRIVER_BOX_BLUE, "the driver's box to close")
    setup.wait_until_still(vm)
