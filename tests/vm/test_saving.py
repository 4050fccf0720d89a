"""Saving, discarding, the password dialog and the dialogs that other drivers ask for, on real firmware."""
from harness import boot_variables, dialogs, setup
from harness.boot_variables import NVME, SATA, USB


def open_form(vm, prompt):
    setup.focus_row(vm, prompt)
    vm.press("enter")
    setup.wait_until_still(vm)


def change_boot_tab(vm):
    """From the top of the Boot tab: switches Fast Boot on and disables the first boot option."""
    setup.focus_row(vm, "Fast Boot")
    vm.press("enter")
    row = setup.focus_row(vm, "Boot Option #1")
    vm.press("-")
    vm.wait_for_text("Disabled", row)


def test_changes_are_dropped_or_kept_as_the_user_says(vm):
    setup.enter_setup(vm)
    factory = vm.variables.get("Setup")
    setup.select_tab(vm, "Boot")
    change_boot_tab(vm)
    dialogs.confirm(vm, "f2", "Load Previous Values?")
    vm.wait_for_no_text("USB During Fast Boot", setup.FORM)

    change_boot_tab(vm)
    vm.press("f10")
    vm.wait_for_text("Fast Boot [Disabled]->[Enabled]", dialogs.BAND)
    vm.screenshot("save-page")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    saved = vm.variables.get("Setup")
    assert saved != factory
    assert boot_variables.boot_order(vm)[-1] == SATA and not vm.variables.get(f"Boot{SATA:04X}")[0] & 1
    stamp, *lines = vm.variables.get("BiosEventLog").decode("utf-16-le").split("\0")
    assert lines == ["Fast Boot [Disabled]->[Enabled]", ""]

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    vm.click_text("Last Modified", dialogs.BOTTOM_BAR)
    vm.wait_for_text(stamp[1:11], dialogs.BAND)
    vm.screenshot("last-modified")
    vm.press("esc")
    setup.wait_for_advanced_mode(vm)
    vm.click_text("Boot", setup.TAB_BAR)
    vm.wait_for_text("USB During Fast Boot", setup.FORM)
    dialogs.confirm(vm, "f5", "Load Optimized Defaults?")
    vm.wait_for_no_text("USB During Fast Boot", setup.FORM)

    vm.press("esc")
    vm.wait_for_text("Quit without saving?", dialogs.BAND)
    vm.screenshot("message-box")
    vm.press("enter", wait=False)
    vm.wait_for_log("loader: NVMe")
    assert vm.log.count("board: power on") == 2
    assert vm.variables.get("Setup") == saved


def test_a_password_set_in_the_dialog_guards_the_next_entry(vm):
    setup.enter_setup(vm)
    open_form(vm, "Security")
    dialogs.open_from_row(vm, "Administrator Password", "Create New Password")
    assert not vm.find_text("Enter Current Password", dialogs.BAND)
    vm.type("kiwi\nkiwi\n\n")
    setup.wait_for_advanced_mode(vm)
    vm.press("f10")
    vm.wait_for_text("Save configuration and reset?", dialogs.BAND)
    vm.press("enter", wait=False)
    vm.wait_for_reset()

    vm.power_on_key("del")
    vm.wait_for_console("Enter Password")
    vm.type("kiwi\n")
    setup.wait_for_advanced_mode(vm)
    open_form(vm, "Security")
    dialogs.open_from_row(vm, "Administrator Password", "Enter Current Password")
    vm.type("weka\nnew\nnew\n")
    vm.screenshot("password")
    vm.press("enter")
    vm.wait_for_text("Invalid Current Password. Retry?", dialogs.BAND)


def test_the_boot_menu_boots_the_highlighted_device(vm):
    vm.start()
    vm.wait_for_log("loader: ")
    vm.stop()
    boot_variables.set_boot_order(vm, USB, SATA, NVME)
    vm.start_with_key("f8")
    vm.wait_for_text("Enter Setup", dialogs.BAND)
    vm.screenshot("boot-menu")
    vm.press("down", "down")
    vm.press("enter", wait=False)
    assert vm.wait_for_log(r"loader: (\w+)")[1] == "NVMe"

    vm.start_with_key("f8")
    vm.wait_for_text("Enter Setup", dialogs.BAND)
    vm.press("down")
    vm.press("esc", wait=False)
    assert vm.wait_for_log(r"loader: (\w+)")[1] == "USB"


def test_a_driver_shows_its_form_twice_and_uses_every_dialog(vm):
    vm.start("send-form")
    vm.wait_for_log("client: service ready")
    setup.wait_for_advanced_mode(vm)
    dialogs.open_from_row(vm, "Message Box", "Shall the test go on?")
    vm.click_text("No", dialogs.BUTTONS)
    vm.wait_for_log("client: message box 1")

    dialogs.open_from_row(vm, "Popup Menu", "Choose a speed")
    vm.click_text("Fast", dialogs.BAND)
    vm.wait_for_log("client: popup menu EFI_SUCCESS 2")

    setup.focus_row(vm, "Progress")
    vm.press("enter", wait=False)
    vm.wait_for_pixel(560, 465, dialogs.PROGRESS_BAR)
    vm.screenshot("progress")
    vm.wait_for_log("client: progress EFI_SUCCESS")
    setup.wait_for_advanced_mode(vm)
    dialogs.confirm(vm, "esc", "Quit without saving?", stays=False)
    vm.wait_for_log("client: form sent EFI_SUCCESS")

    vm.wait_for_log("client: service ready")
    setup.wait_for_advanced_mode(vm)
    dialogs.open_from_row(vm, "Message by Id", "Shall the test go on?")
    vm.press("enter")
    vm.wait_for_log("client: message by id 0")
    dialogs.open_from_row(vm, "Text Input", "Give the profile a name.")
    vm.type(" fan\n")
    vm.wait_for_log('client: text input "Quiet fan"')
    setup.focus_row(vm, "Raise the Timeout")
    vm.press("enter")
    vm.wait_for_log("client: timeout written EFI_SUCCESS, in the tables 4, by name 4")
    dialogs.confirm(vm, "esc", "Quit without saving?", stays=False)
    vm.wait_for_log("client: form sent EFI_SUCCESS")
    vm.wait_for_log("loader: ")
