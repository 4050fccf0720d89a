"""The advanced mode on real firmware."""
import pytest

from harness import boot_variables, setup

BOOT_TO_SETUP = 1


def open_ip4_page(vm):
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "IPv4 Network")


@pytest.mark.parametrize("key", ["f2", "."])
def test_the_other_setup_keys(vm, key):
    setup.enter_setup(vm, key=key)


def test_the_operating_system_asks_for_setup_once(vm):
    boot_variables.set_global(vm, "OsIndications", BOOT_TO_SETUP.to_bytes(8, "little"))
    vm.start()
    setup.wait_for_advanced_mode(vm)
    vm.reset()
    vm.wait_for_log("loader: SATA disk")


def test_tabs_by_key_and_by_pointer(vm):
    setup.enter_setup(vm)
    for text in ["Memory Frequency", "CPU Configuration", "CPU Temperature", "Fast Boot", "Asset Tag", "Save Changes"]:
        vm.press("right")
        vm.wait_for_text(text, setup.FORM)
    setup.click_tab(vm, "Advanced")
    vm.click_text("SATA Configuration", setup.FORM)
    vm.wait_for_text("SATA Mode", setup.FORM)
    vm.click(*setup.BACK_ARROW[:2])
    vm.wait_for_text("CPU Configuration", setup.FORM)


def test_a_form_of_the_firmwares_own_works_and_is_saved(vm):
    addresses = {"Local IP Address": "10.0.2.20", "Local NetMask": "255.255.255.0", "Local Gateway": "10.0.2.2"}
    setup.enter_setup(vm)
    open_ip4_page(vm)
    assert not vm.find_text("Local NetMask", setup.FORM)
    setup.open_row(vm, "Configured")
    for prompt, address in addresses.items():
        setup.focus_row(vm, prompt)
        vm.type(address).press("enter")
    vm.press("f10").press("enter", wait=False)
    vm.wait_for_reset()

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    open_ip4_page(vm)
    vm.wait_for_text("255.255.255.0", setup.FORM)


def test_driver_health_repairs_a_device(vm):
    setup.enter_setup(vm, "driver-health")
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "Driver Health")
    setup.open_row(vm, "Koru Array Driver")
    row = setup.focus_row(vm, "Repair Required")
    vm.press("enter")
    vm.wait_for_text("The mirror has been rebuilt.")
    vm.press("enter")
    vm.wait_for_text("Healthy", row)


def test_typing_in_a_text_of_the_firmwares_own_goes_on_from_what_it_holds(vm):
    setup.enter_setup(vm)
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "HTTP Boot Configuration")
    description = setup.focus_row(vm, "Input the description")
    vm.type(" Probe 42")
    vm.wait_for_text("UEFI HTTP Probe 42", description)
    vm.press("enter", "esc")
    setup.open_row(vm, "HTTP Boot Configuration")
    vm.wait_for_text("UEFI HTTP Probe 42", description)
