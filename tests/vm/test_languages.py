"""Choosing a language that the generic firmware does not know."""
from harness import setup


def test_german_is_offered_and_outlasts_a_reset(vm):
    def choose(code):
        setup.wait_until_still(vm)
        vm.press("+")
        vm.wait_until(lambda: vm.variables.get("PlatformLang").startswith(code), code.decode())

    setup.enter_setup(vm)
    choose(b"fr-FR")
    choose(b"de-DE")
    vm.press("f10")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    vm.power_on_key("del")
    vm.wait_for_text("Hardwaremonitor")
    vm.screenshot("german")
