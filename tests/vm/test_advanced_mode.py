"""The advanced mode on real firmware."""
import pytest

from harness import boot_variables, setup

BOOT_TO_SETUP = 1
TEXT_BOX = (512, 350)
TEXT_BOX_BLUE = (0, 0, 152)
EXPLORER_TITLE = (112, 100, 912, 140)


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
    # The focused first row is orange on grey, which recognition misreads now and then ("Fast Baot"): each tab is known
    # by a row below it.
    for text in ["Memory Frequency", "CPU Configuration", "CPU Temperature", "Boot Configuration", "Asset Tag",
                 "Save Changes"]:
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


def test_a_drivers_text_box_is_painted_over_when_it_is_dismissed(vm):
    setup.enter_setup(vm)
    open_ip4_page(vm)
    setup.open_row(vm, "Configured")
    row = setup.focus_row(vm, "Local IP Address")
    before = vm.screenshot()
    for _ in range(2):
        vm.type("300.1.1.1").press("enter", wait=False)
        vm.wait_for_pixel(*TEXT_BOX, TEXT_BOX_BLUE)
        # The box reads the key itself, and tells nobody.
        vm.press("enter", wait=False)
        vm.wait_until(lambda: vm.screenshot().getpixel(TEXT_BOX) != TEXT_BOX_BLUE, "the box to go")
        setup.wait_until_still(vm)
        assert setup.changed_area(before, vm.screenshot("dismissed"), ignore=[row]) is None


def test_the_firmwares_file_explorer_leaves_the_whole_frame_behind(vm):
    setup.enter_setup(vm)
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "Secure Boot Configuration")
    setup.focus_row(vm, "Secure Boot Mode")
    vm.press("enter", "down", "enter")
    for row in ["Custom Secure Boot Options", "KEK Options", "Enroll KEK"]:
        setup.open_row(vm, row)
    setup.focus_row(vm, "Enroll KEK using File")
    before = vm.screenshot()
    vm.press("enter")
    vm.wait_for_text("File Explorer", EXPLORER_TITLE)
    vm.press("esc", wait=False)
    vm.wait_for_no_text("File Explorer", EXPLORER_TITLE)
    setup.wait_until_still(vm)
    assert setup.changed_area(before, vm.screenshot("returned")) is None
