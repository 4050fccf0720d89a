"""A text is entered with nothing but the pointer."""
from harness import setup

FRAME = (0xF0, 0x80, 0x40)
# A corner of each key while the keyboard rests at the bottom of the screen.
Q, V, SEVEN, ENTER = (296, 658), (416, 722), (496, 626), (736, 690)
TITLE_STRIP = (500, 605)
FIELD_X = 700


def tap(vm, key):
    beside_pointer = (key[0] - 1, key[1] - 1)
    vm.move(*key)
    vm.button(True)
    vm.wait_for_pixel(*beside_pointer, setup.ACCENT)
    vm.button(False)
    vm.wait_until(lambda: vm.screenshot().getpixel(beside_pointer) != setup.ACCENT, "the key to come up")


def test_a_click_on_an_edit_box_brings_up_a_keyboard_that_types_into_it(vm):
    setup.enter_setup(vm)
    setup.select_tab(vm, "Tools")
    row = setup.focus_row(vm, "Asset Tag")
    vm.click(FIELD_X, (row[1] + row[3]) // 2)
    vm.wait_for_pixel(*TITLE_STRIP, FRAME)

    for key in Q, V, SEVEN:
        tap(vm, key)
    vm.wait_for_text("qv7", row)
    vm.screenshot("keyboard")

    tap(vm, ENTER)
    vm.wait_until(lambda: vm.screenshot().getpixel(TITLE_STRIP) != FRAME, "the keyboard to go")
