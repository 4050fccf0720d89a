"""Saving, discarding, the password dialog and the dialogs that other drivers ask for, on real firmware."""
import pytest

from harness import boot_variables, dialogs, setup, stores
from harness.boot_variables import NVME, SATA, USB

SECOND_PROMPT = (50, 156, 400, 196)


def switch_fast_boot_on(vm):
    vm.press("home")
    setup.focus_row(vm, "Fast Boot")
    vm.press("enter")
    vm.wait_for_text("During Fast Boot", SECOND_PROMPT)


def change_boot_tab(vm):
    """Switches Fast Boot on and disables the first boot option."""
    switch_fast_boot_on(vm)
    setup.focus_row(vm, "Boot Option #1")
    vm.press("-")
    vm.wait_for_text("Disabled", setup.FORM)


def test_changes_are_dropped_or_kept_as_the_user_says(vm):
    setup.enter_setup(vm)
    factory = vm.variables.get("Setup")
    setup.select_tab(vm, "Boot")
    change_boot_tab(vm)
    dialogs.confirm(vm, "f2", "Load Previous Values?")
    vm.wait_for_no_text("During Fast Boot", SECOND_PROMPT)

    change_boot_tab(vm)
    vm.press("f10")
    vm.wait_for_text("Fast Boot [Disabled]->[Enabled]", dialogs.BAND)
    vm.screenshot("save-page")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    saved = vm.variables.get("Setup")
    assert saved != factory
    # The generic firmware appends options of its own at every start.
    assert boot_variables.boot_order(vm)[:3] == [NVME, USB, SATA]
    assert not vm.variables.get(f"Boot{SATA:04X}")[0] & 1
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
    vm.wait_for_text("During Fast Boot", SECOND_PROMPT)
    dialogs.confirm(vm, "f5", "Load Optimized Defaults?")
    vm.wait_for_no_text("During Fast Boot", SECOND_PROMPT)

    vm.press("esc")
    vm.wait_for_text("Quit without saving?", dialogs.BAND)
    vm.screenshot("message-box")
    vm.press("enter", wait=False)
    vm.wait_for_log("loader: NVMe")
    assert vm.log.count("board: power on") == 2
    assert vm.variables.get("Setup") == saved


@pytest.mark.parametrize("secure_boot", [False, True], ids=["plain", "secure_boot"])
def test_opening_setup_and_leaving_it_without_a_save_changes_no_variable(vm, secure_boot):
    if secure_boot:
        vm.enforce_secure_boot()
    # Every start puts BootOrder in step with the options, setup or not: the Secure Boot store has an active option
    # of the firmware's own that its BootOrder lacks.
    vm.start("wait-for-key").power_on_key("x")
    vm.wait_for_log("booting Boot")
    vm.reset()
    vm.wait_for_log("board: waiting for a key")
    at_the_logo = vm.variables.all()
    vm.press("del")
    setup.wait_for_advanced_mode(vm)
    assert stores.written_without_a_save(at_the_logo, vm.variables.all()) == []
    setup.select_tab(vm, "Advanced")
    vm.press("esc")
    vm.wait_for_text("Quit without saving?", dialogs.BAND)
    vm.press("enter", wait=False)
    vm.wait_for_log("booting Boot")
    assert stores.written_without_a_save(at_the_logo, vm.variables.all()) == []


TEXT_POPUP_BLUE = (0, 0, 152)


def open_ipv4_page(vm):
    """The network card's page, which the generic firmware's IPv4 driver publishes."""
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "IPv4 Network Configuration")
    setup.focus_row(vm, "Configured")
    vm.press("enter")
    vm.wait_for_text("Local Gateway", setup.FORM)


def test_another_drivers_changes_are_listed_logged_and_named_when_refused(vm):
    setup.enter_setup(vm)
    open_ipv4_page(vm)
    vm.press("f10")
    vm.wait_for_text("Configured [Disabled]->[Enabled]", dialogs.BAND)
    vm.screenshot("save-page")
    # A static address without a mask: the driver refuses it in a text box of its own, which waits for a key.
    vm.press("enter", wait=False)
    vm.wait_for_pixel(512, 350, TEXT_POPUP_BLUE)
    vm.press("enter", wait=False)
    vm.wait_for_text("These settings could not be saved: Configured", dialogs.BAND)
    vm.screenshot("refused")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert vm.variables.get("BiosEventLog") is None

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    open_ipv4_page(vm)
    vm.press("down")
    setup.wait_until_still(vm)
    vm.press("enter")
    vm.wait_for_no_text("Local Gateway", setup.FORM)
    dialogs.save_and_reset(vm, "Enable DHCP [Disabled]->[Enabled]")
    log = vm.variables.get("BiosEventLog")
    stamp, *lines = log.decode("utf-16-le").split("\0") if log else ("", "")
    # The driver reads back its state, not the setting: "Configured", and in some runs "Enable DHCP" too, read as off
    # until it has taken the new policy, which the save does not wait for. The log keeps only what reads back as set.
    assert set(lines) <= {"Configured [Disabled]->[Enabled]", "Enable DHCP [Disabled]->[Enabled]", ""}


# A second card with a network of its own. The generic firmware's network stack takes a card's forms away and publishes
# them again, for the card or for its VLAN, at every VLAN change.
SECOND_CARD = ["-netdev", "user,restrict=on,id=second", "-device", "virtio-net-pci,netdev=second,romfile="]
FIRST_CARD = "525400123456"
IPV4_STORE = "5B446ED1-E30B-4FAA-871A-3654ECA36080"


def open_card_row(vm, prompt, mac=FIRST_CARD):
    """Each card has a row of each name; the help under it names the card, and a VLAN's after a backslash."""
    for _ in range(8):
        setup.focus_row(vm, prompt)
        if vm.find_text(f"(MAC:{mac})", setup.HELP):
            setup.open_row(vm, prompt)
            return
        vm.press("down")
    raise AssertionError(f"there is no row {prompt!r} of the card {mac}")


def set_vlan(vm, action):
    """On the first card's VLAN page: "Add VLAN" adds VLAN 100, "Remove VLAN" removes it."""
    vm.press("home")
    if action == "Add VLAN":
        setup.focus_row(vm, "VLAN ID")
        vm.type("100").press("enter")
    else:
        setup.focus_row(vm, "VLAN ID: 100")
        vm.press("enter")
    setup.open_row(vm, action)


def test_a_vlan_change_lists_no_change_of_its_own_and_names_a_change_that_it_lost(vm):
    setup.enter_setup(vm, qemu=SECOND_CARD)
    setup.select_tab(vm, "Advanced")
    open_card_row(vm, "IPv4 Network Configuration")
    setup.focus_row(vm, "Configured")
    vm.press("enter")
    for prompt, value in [("Local IP Address", "10.0.2.56"), ("Local NetMask", "255.255.255.0"),
                          ("Local Gateway", "10.0.2.2")]:
        setup.focus_row(vm, prompt)
        vm.type(value).press("enter")
    dialogs.save_and_reset(vm, "Local Gateway []->[10.0.2.2]")
    card, log = vm.variables.get(FIRST_CARD, IPV4_STORE), vm.variables.get("BiosEventLog")
    assert card and log

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    setup.select_tab(vm, "Advanced")
    open_card_row(vm, "VLAN Configuration")
    setup.open_row(vm, "Enter Configuration Menu")
    for action in ["Add VLAN", "Remove VLAN"]:
        set_vlan(vm, action)
        vm.press("f10")
        vm.wait_for_text("You have not made any changes", dialogs.BAND)
        vm.press("esc")
        setup.wait_until_still(vm)

    vm.press("esc", "esc", "home")
    open_card_row(vm, "IPv4 Network Configuration")
    setup.focus_row(vm, "Local IP Address")
    vm.press("backspace")
    vm.type("7").press("enter")
    vm.press("esc", "home")
    open_card_row(vm, "VLAN Configuration")
    setup.open_row(vm, "Enter Configuration Menu")
    # The card's own IPv4 page goes, and the VLAN's comes: the address has nowhere to go.
    set_vlan(vm, "Add VLAN")
    vm.wait_for_text("These changes were lost when their driver renewed its forms: Local IP Address", dialogs.BAND)
    vm.screenshot("lost")
    vm.press("enter")
    setup.wait_until_still(vm)
    dialogs.save_and_reset(vm, "You have not made any changes")
    assert vm.variables.get(FIRST_CARD, IPV4_STORE) == card
    assert vm.variables.get("BiosEventLog") == log


def test_a_look_at_the_http_boot_page_and_a_saved_board_setting_leave_the_boot_options_alone(vm):
    """The generic firmware's HTTP boot driver adds a boot option at every RouteConfig that it gets."""
    setup.enter_setup(vm)
    factory = vm.variables.get("Setup")
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "HTTP Boot Configuration")
    vm.wait_for_text("Boot URI", setup.FORM)
    vm.screenshot("http-boot")
    vm.press("esc")
    setup.select_tab(vm, "Boot", "Advanced")
    switch_fast_boot_on(vm)
    before = boot_variables.boot_options(vm)
    dialogs.save_and_reset(vm, "Fast Boot [Disabled]->[Enabled]")
    # By then the board has removed the options that the generic firmware adds at every start.
    vm.wait_for_log("board: waiting for a key")
    assert vm.variables.get("Setup") != factory
    assert boot_variables.boot_options(vm) == before


def test_a_boot_uri_that_the_http_boot_driver_refused_leaves_the_boot_options_alone(vm):
    """The driver answers an unsupported URI with a box of its own and an empty field, as its store held it."""
    setup.enter_setup(vm)
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "HTTP Boot Configuration")
    setup.focus_row(vm, "Boot URI")
    vm.type("ftp://10.0.2.2/x").press("enter", wait=False)
    vm.wait_for_pixel(512, 350, TEXT_POPUP_BLUE)
    vm.screenshot("unsupported-uri")
    vm.press("enter", wait=False)
    vm.wait_until(lambda: vm.screenshot().getpixel((512, 350)) != TEXT_POPUP_BLUE, "the driver's box to close")
    setup.wait_until_still(vm)
    assert not vm.find_text("ftp", setup.FORM)
    vm.press("esc")
    setup.select_tab(vm, "Boot", "Advanced")
    switch_fast_boot_on(vm)
    before = boot_variables.boot_options(vm)
    vm.press("f10")
    vm.wait_for_text("Fast Boot [Disabled]->[Enabled]", dialogs.BAND)
    assert not vm.find_text("Boot URI", dialogs.BAND)
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    vm.wait_for_log("board: waiting for a key")
    assert boot_variables.boot_options(vm) == before


def test_the_defaults_leave_a_boot_uri_and_a_ram_disk_size_where_they_are(vm):
    """The firmware's own browser leaves both: the HTTP boot form gives the URI no default, and the size has no store."""
    setup.enter_setup(vm)
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "HTTP Boot Configuration")
    setup.focus_row(vm, "Boot URI")
    vm.type("http://10.0.2.2/a").press("enter")
    vm.press("esc", "home")
    setup.open_row(vm, "RAM Disk Configuration")
    setup.open_row(vm, "Create raw")
    dialogs.confirm(vm, "f5", "Load Optimized Defaults?")
    vm.screenshot("ram-disk")
    assert vm.find_text("Size (Hex): 1000", setup.FORM)
    vm.press("f10")
    vm.wait_for_text("[http://10.0.2.2/a]", dialogs.BAND)
    vm.screenshot("save-page")
    assert not vm.find_text("Size", dialogs.BAND)
    # The iSCSI driver keeps an attempt's settings only at the button on the attempt's page, which nothing links to yet.
    vm.press("enter")
    vm.wait_for_text("These settings could not be saved: Connection Establishing Timeout", dialogs.BAND)
    vm.screenshot("not-kept")
    assert not vm.find_text("Boot URI", dialogs.BAND)
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    log = vm.variables.get("BiosEventLog") or b""
    assert not any(name in log.decode("utf-16-le") for name in ("Size", "Timeout", "DAD", "Policy"))


CARD_MAC = "52:54:00:12:34:56"


def add_iscsi_attempt(vm):
    """Attempt 1, with 3 connection retries, stored by the button on its page as the driver asks."""
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "iSCSI Configuration")
    setup.focus_row(vm, "iSCSI Initiator Name")
    vm.type("iqn.2026-12.org.example:koru").press("enter")
    setup.open_row(vm, "Add an Attempt")
    setup.open_row(vm, f"MAC {CARD_MAC}")
    setup.focus_row(vm, "Connection Retry Count")
    vm.type("3").press("enter")
    setup.open_row(vm, "Save Changes")

    def stored():
        # The driver fills its store with empty attempts when it first starts, and writes the order before the attempt:
        # the attempt is stored once it names its network card.
        attempt = vm.variables.get("Attempt 1")
        return vm.variables.get("AttemptOrder") and attempt and CARD_MAC.encode() in attempt and attempt

    return vm.wait_until(stored, "the attempt")

def open_stored_attempt(vm):
    """In setup's next run, the attempt's page as its driver loads it from the store."""
    vm.reset()
    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "iSCSI Configuration")
    vm.wait_for_text("Attempt 1", setup.FORM)
    setup.open_row(vm, "Attempt 1")


def ok_leaves_the_attempt_and_the_log_alone(vm, attempt):
    """Ok in the box in front, which saves and resets: the driver kept nothing of what was listed."""
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert vm.variables.get("Attempt 1") == attempt
    assert vm.variables.get("BiosEventLog") is None



def test_what_a_driver_did_not_keep_is_named_and_left_out_of_the_log(vm):
    setup.enter_setup(vm)
    attempt = add_iscsi_attempt(vm)
    open_stored_attempt(vm)
    setup.focus_row(vm, "Connection Retry Count")
    vm.type("4").press("enter")
    vm.press("esc")
    setup.wait_until_still(vm)
    vm.press("esc", "home")
    # A question without storage: the driver holds the mode only until its page is left.
    setup.open_row(vm, "Secure Boot Configuration")
    setup.focus_row(vm, "Secure Boot Mode")
    vm.press("+")
    vm.wait_for_text("Custom Secure Boot Options", setup.FORM)
    vm.press("f10")
    vm.wait_for_text("Connection Retry Count [3]->[4]", dialogs.BAND)
    vm.screenshot("save-page")
    assert vm.find_text("Secure Boot Mode [Standard Mode]->[Custom Mode]", dialogs.BAND)
    assert not vm.find_text("Attempt Name", dialogs.BAND)
    vm.press("enter")
    vm.wait_for_text("These settings could not be saved: Connection Retry Count", dialogs.BAND)
    vm.screenshot("not-kept")
    assert vm.find_text("Secure Boot Mode", dialogs.BAND)
    ok_leaves_the_attempt_and_the_log_alone(vm, attempt)


def create_ram_disk(vm, size=None):
    """From the Advanced tab, creates a raw RAM disk, of `size` (hex digits) or the driver's own, and waits for it."""
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "RAM Disk Configuration")
    setup.open_row(vm, "Create raw")
    if size:
        setup.focus_row(vm, "Size (Hex)")
        vm.type(size).press("enter")
    setup.open_row(vm, "Create & Exit")
    vm.wait_for_text("RAM Disk 0", setup.FORM)


def test_every_way_of_saving_names_a_value_that_no_store_keeps(vm):
    setup.enter_setup(vm)
    # The size has no store either, but the driver's own button used it.
    create_ram_disk(vm, size="2000")
    vm.screenshot("ram-disk")
    vm.press("esc", "home")
    setup.open_row(vm, "Secure Boot Configuration")
    setup.focus_row(vm, "Secure Boot Mode")
    vm.press("+")
    vm.wait_for_text("Custom Secure Boot Options", setup.FORM)
    setup.select_tab(vm, "Exit", "Advanced")
    setup.focus_row(vm, "Discard Changes & Reset")
    vm.press("down")
    setup.focus_row(vm, "Save Changes")
    dialogs.confirm(vm, "enter", "Save configuration?", stays=False)
    vm.wait_for_text("These settings could not be saved: Secure Boot Mode", dialogs.BAND)
    vm.screenshot("not-kept")
    assert not vm.find_text("Size", dialogs.BAND)
    vm.press("enter")
    setup.wait_for_advanced_mode(vm)

    vm.press("f10")
    vm.wait_for_text("Save configuration and reset?", dialogs.BAND)
    vm.press("enter")
    vm.wait_for_text("These settings could not be saved: Secure Boot Mode", dialogs.BAND)
    assert not vm.find_text("Size", dialogs.BAND)
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert vm.variables.get("BiosEventLog") is None


def test_the_ram_disk_row_keeps_its_place_and_the_focus_after_create(vm):
    # The driver updates its package list with a form that lists the new disk.
    setup.enter_setup(vm)
    create_ram_disk(vm)
    vm.press("esc")
    row = setup.wait_until_still(vm)
    vm.screenshot("advanced")
    assert vm.find_text("RAM Disk Configuration", row)
    above = vm.find_text("Driver Health Manager", setup.FORM)
    assert above and 0 < row[1] - above[1] < 60


def test_what_a_driver_emptied_by_itself_is_no_change(vm):
    setup.enter_setup(vm)
    attempt = add_iscsi_attempt(vm)
    open_stored_attempt(vm)
    # The driver empties the IPv4 fields when the protocol goes to IPv6 and back: that is what it gave.
    setup.focus_row(vm, "Internet Protocol")
    vm.press("+")
    vm.wait_for_no_text("Initiator IP Address", setup.FORM)
    vm.press("-")
    vm.wait_for_text("Initiator IP Address", setup.FORM)
    vm.press("f10")
    vm.wait_for_text("You have not made any changes", dialogs.BAND)
    vm.screenshot("save-page")
    ok_leaves_the_attempt_and_the_log_alone(vm, attempt)


def save_and_stay(vm, current="Advanced"):
    """The Exit tab's Save Changes, which stays in setup."""
    setup.select_tab(vm, "Exit", current)
    setup.focus_row(vm, "Discard Changes & Reset")
    vm.press("down")
    setup.focus_row(vm, "Save Changes")
    dialogs.confirm(vm, "enter", "Save configuration?")


def test_after_a_save_that_stays_the_next_starts_from_what_the_driver_gave_back(vm):
    setup.enter_setup(vm)
    open_ipv4_page(vm)
    for prompt, value in [("Local IP Address", "10.0.2.56"), ("Local NetMask", "255.255.255.0"),
                          ("Local Gateway", "10.0.2.2")]:
        setup.focus_row(vm, prompt)
        vm.type(value).press("enter")
    save_and_stay(vm)
    card = vm.variables.get(FIRST_CARD, IPV4_STORE)
    assert card

    # The Advanced tab comes back to the card's page.
    setup.select_tab(vm, "Advanced", "Exit")
    vm.press("home")
    setup.focus_row(vm, "Local IP Address")
    vm.press("backspace")
    vm.type("7").press("enter")
    vm.press("f10")
    vm.wait_for_text("Local IP Address [10.0.2.56]->[10.0.2.57]", dialogs.BAND)
    vm.screenshot("second-address")
    vm.press("esc")
    setup.wait_for_advanced_mode(vm)
    vm.press("home")
    setup.focus_row(vm, "Configured")
    vm.press("enter")
    vm.wait_for_no_text("Local Gateway", setup.FORM)
    # The driver keeps its address while "Configured" is off, as it does under the firmware's own browser.
    vm.press("f10")
    vm.wait_for_text("Configured [Enabled]->[Disabled]", dialogs.BAND)
    vm.screenshot("configured-off")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert vm.variables.get(FIRST_CARD, IPV4_STORE) == card
    assert vm.variables.get("BiosEventLog") is None


def test_an_address_that_its_page_did_not_commit_is_listed_but_not_logged(vm):
    setup.enter_setup(vm)
    setup.select_tab(vm, "Advanced")
    setup.open_row(vm, "IPv6 Network Configuration")
    setup.open_row(vm, "Enter Configuration Menu")
    setup.open_row(vm, "Advanced Configuration")
    setup.focus_row(vm, "New IPv6 address")
    vm.type("2001::g").press("enter", wait=False)
    # The driver says in a text box of its own that the address is wrong, and keeps it only when the page's Commit is
    # pressed.
    vm.wait_for_pixel(512, 365, TEXT_POPUP_BLUE)
    vm.press("enter", wait=False)
    setup.wait_until_still(vm)
    dialogs.save_and_reset(vm, "New IPv6 address []->[2001::g]")
    assert vm.variables.get("BiosEventLog") is None


def test_a_nearly_full_store_keeps_the_old_log_and_the_save_names_what_did_not_fit(vm):
    # The generic firmware compacts the whole store before it refuses a write, which takes QEMU a while each time.
    vm.start("wait-for-key", "fill-store=128")
    vm.wait_for_log("board: waiting for a key")
    vm.press("del", wait=False)
    setup.wait_for_advanced_mode(vm, timeout=400)
    factory = vm.variables.get("Setup")
    setup.select_tab(vm, "Boot")
    change_boot_tab(vm)
    vm.press("f10")
    vm.wait_for_text("Fast Boot [Disabled]->[Enabled]", dialogs.BAND)
    vm.press("enter")
    vm.wait_for_text("These settings could not be saved", dialogs.BAND, timeout=400)
    vm.screenshot("unsaved")
    assert vm.find_text("BiosEventLog", dialogs.BAND)
    # Each variable holds its old value or its new one.
    assert vm.variables.get("Setup") not in (None, factory)
    assert vm.variables.get("BiosEventLog") is None
    assert not vm.variables.get(f"Boot{SATA:04X}")[0] & 1


def test_the_language_follows_f2_and_f10_but_not_f5(vm):
    def language():
        return vm.variables.get("PlatformLang")

    def choose_next_language():
        setup.wait_until_still(vm)
        vm.press("+")
        return vm.wait_until(lambda: language() != first and language(), "another language")

    setup.enter_setup(vm)
    first = language()
    choose_next_language()
    vm.press("f2", "enter")
    vm.wait_until(lambda: language() == first, "the first language")
    second = choose_next_language()
    vm.press("f5", "enter", "f10", "enter")
    # Defaults that the iSCSI and IPv6 drivers take only at their own pages' buttons.
    vm.wait_for_text("Connection Establishing Timeout", dialogs.BAND)
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert language() == second


def test_a_refused_save_stays_in_setup_and_user_defaults_outlast_a_reset(vm):
    setup.enter_setup(vm)
    factory = vm.variables.get("Setup")
    setup.select_tab(vm, "Boot")
    for form, row, key in (("Compatibility Support", "Launch CSM", "-"), ("Secure Boot", "Secure Boot", "enter")):
        setup.open_row(vm, form)
        setup.focus_row(vm, row)
        vm.press(key, "esc")
    vm.press("f10")
    dialogs.confirm(vm, "enter", "Secure Boot cannot be used")
    assert vm.variables.get("Setup") == factory and vm.variables.get("BiosEventLog") is None

    setup.select_tab(vm, "Exit", "Boot")
    setup.focus_row(vm, "Save as User Defaults")
    dialogs.confirm(vm, "enter", "Save configuration?")
    vm.reset()
    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    setup.select_tab(vm, "Exit")
    setup.focus_row(vm, "Restore User Defaults")
    dialogs.confirm(vm, "enter", "Restore User Defaults?")
    vm.press("f10")
    vm.wait_for_text("Launch CSM [Disabled]->[Enabled]", dialogs.BAND)


def test_a_password_set_in_the_dialog_guards_the_next_entry(vm):
    setup.enter_setup(vm)
    setup.open_row(vm, "Security")
    dialogs.open_from_row(vm, "Administrator Password", "Create New Password")
    assert not vm.find_text("Enter Current Password", dialogs.BAND)
    vm.type("kiwi\nkiwi\n\n")
    setup.wait_for_advanced_mode(vm)
    dialogs.save_and_reset(vm, "Save configuration and reset?")

    vm.power_on_key("del")
    vm.wait_for_console("Enter Password")
    vm.type("kiwi\n")
    setup.wait_for_advanced_mode(vm)
    setup.open_row(vm, "Security")
    dialogs.open_from_row(vm, "Administrator Password", "Enter Current Password")
    vm.type("weka\nnew\nnew\n")
    vm.screenshot("password")
    vm.press("enter")
    vm.wait_for_text("Invalid Current Password. Retry?", dialogs.BAND)


def test_the_boot_menu_boots_the_highlighted_device(vm):
    vm.start()
    vm.wait_for_log("loader: ")
    vm.stop()
    boot_variables.set_boot_order(vm, USB, SATA, NVME)  # the menu keeps the order of the numbers
    vm.start_with_key("f8")
    vm.wait_for_text("Enter Setup", dialogs.BAND)
    vm.screenshot("boot-menu")
    vm.press("down")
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
    vm.click(*dialogs.SECOND_BUTTON)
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
    vm.press("down", "enter")
    vm.wait_for_log("client: defaults EFI_SUCCESS")
    setup.focus_row(vm, "Note")
    vm.type("a\n")
    vm.wait_for_log("client: commit flags 0")
    dialogs.confirm(vm, "esc", "Quit without saving?", stays=False)
    vm.wait_for_log("client: form sent EFI_SUCCESS")
    vm.wait_for_log("loader: ")
