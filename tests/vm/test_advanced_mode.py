"""The advanced mode on real firmware."""
from harness import setup


def test_look(vm):
    setup.enter_setup(vm)
    setup.wait_until_still(vm)
    vm.screenshot("main")
    setup.select_tab(vm, "Advanced")
    vm.press("end")
    setup.wait_until_still(vm)
    vm.screenshot("advanced")
    for i in range(10):
        vm.press("enter")
        setup.wait_until_still(vm)
        vm.screenshot(f"form{i:02}")
        vm.press("esc", "up")
        setup.wait_until_still(vm)
    setup.select_tab(vm, "Boot", "Advanced")
    vm.press("end")
    setup.wait_until_still(vm)
    vm.screenshot("boot")
