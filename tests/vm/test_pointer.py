"""The USB tablet, the board's mouse protocol and the cursor."""
from harness import setup


def test_the_tablet_moves_the_cursor_clicks_and_turns_the_wheel(vm):
    setup.enter_setup(vm)
    spot = (300, 700, 332, 732)
    empty = vm.screenshot().crop(spot).tobytes()
    vm.move(*spot[:2])
    vm.wait_until(lambda: vm.screenshot().crop(spot).tobytes() != empty, "the cursor to arrive")

    vm.click_text("Boot", setup.TAB_BAR)
    vm.wait_for_text("Boot Configuration", setup.FORM)
    assert vm.screenshot().crop(spot).tobytes() == empty

    for _ in range(2):
        before = setup.focused_row(vm)
        vm.click(300, 700, "wheel-down")
        vm.wait_until(lambda: setup.focused_row(vm) != before, "the wheel to move the focus")
