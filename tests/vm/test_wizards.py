"""The tuning wizard, the RAID wizard and secure erase on real firmware."""
from harness import dialogs, setup
from koru.disks import MIB, Disk
from koru.machine import drive

KORU_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
SATA_RAID_MODE, TUNING_SCENARIO, TUNING_COOLER = 249, 462, 463

# Regions, as (left, top, right, bottom).
WIZARD = (190, 180, 840, 550)
CPU_GAIN = (315, 395, 500, 440)
DRIVES = (40, 185, 800, 310)

NEXT = (633, 572)
# On the second of two cards, or the third of four.
CARD, CARD_MARK = (590, 430), (534, 381)


def click_and_wait(vm, place, text):
    vm.click(*place)
    vm.wait_for_text(text, WIZARD)


def choose_card(vm):
    vm.click(*CARD)
    vm.wait_for_pixel(*CARD_MARK, setup.ACCENT)


def press_and_wait(vm, key, text, region=dialogs.BAND):
    vm.press(key)
    vm.wait_for_text(text, region)


def open_secure_erase(vm):
    setup.select_tab(vm, "Tools")
    setup.focus_row(vm, "SSD Secure Erase")
    vm.press("enter")


def test_the_tuning_wizard_estimates_saves_and_resets(vm):
    setup.enter_setup(vm)
    press_and_wait(vm, "f11", "3600 MHz", WIZARD)
    vm.screenshot("summary")
    click_and_wait(vm, NEXT, "Select your computer usage.")
    choose_card(vm)
    click_and_wait(vm, NEXT, "Water cooler")
    choose_card(vm)
    vm.screenshot("cooler")
    vm.click(*NEXT)
    vm.wait_for_text("16% up", CPU_GAIN)
    vm.screenshot("estimate")
    click_and_wait(vm, NEXT, "Do you want to continue?")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    stored = vm.variables.get("Setup")
    assert (stored[TUNING_SCENARIO], stored[TUNING_COOLER]) == (2, 2)


def test_the_raid_wizard_mirrors_two_disks_and_then_secure_erase_stays_closed(vm):
    vm.variables.set("WizardRaidFlag", KORU_GUID, b"\1")
    vm.start_with_key("x")
    vm.wait_for_text("Please select the port", WIZARD)
    vm.press("right", "enter", "right", "enter")  # SATA mode, Next
    vm.wait_for_text("Available storage disk drives", WIZARD)
    vm.screenshot("disks")
    vm.press("right", "enter")
    vm.press("right", "right", "right", "enter")  # Next, with Easy Backup chosen
    vm.press("right", "right", "enter")  # RAID10 is disabled, so the focus passes it by
    for name, question in ("first", "configured to your selected"), ("second", "before proceeding"):
        vm.wait_for_text(question, WIZARD)
        vm.screenshot(f"{name}-confirmation")
        vm.press("left", "enter")
    vm.wait_for_log("board: RAID 1 on ports 03 .* created")
    vm.wait_for_text("Congratulations", WIZARD)
    vm.screenshot("result")
    vm.press("enter")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert vm.variables.get("Setup")[SATA_RAID_MODE] == 1 and vm.variables.get("WizardRaidFlag") == b"\0"

    vm.power_on_key("del")
    setup.wait_for_advanced_mode(vm)
    open_secure_erase(vm)
    vm.wait_for_text("Set the SSDs", dialogs.BAND)
    vm.screenshot("raid-notice")


def test_secure_erase_wipes_the_chosen_nvme_disk_and_no_other(vm):
    scratch = Disk(vm.folder / "scratch.img").create(200 * MIB, "SCRATCH")
    scratch.write("SECRET.TXT", b"not for the next owner")
    other = vm.nvme.path.read_bytes()
    setup.enter_setup(vm, qemu=[*drive("scratch", scratch), "-device", "nvme,drive=scratch,serial=SCRATCH"])
    open_secure_erase(vm)
    vm.wait_for_text("Ready", DRIVES)
    vm.press("down")
    vm.screenshot("drives")
    press_and_wait(vm, "enter", "will delete all partitions")
    press_and_wait(vm, "enter", "All data on this SSD")
    press_and_wait(vm, "enter", "completed successfully")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert not scratch.path.read_bytes().strip(b"\0")
    assert vm.nvme.path.read_bytes() == other
    scratch.path.unlink()


def test_a_frozen_sata_drive_is_erased_after_the_restart(vm):
    setup.enter_setup(vm, "ata-drive", "ata-frozen", "no-nvme-marker")
    open_secure_erase(vm)
    vm.wait_for_text("Frozen", DRIVES)
    press_and_wait(vm, "enter", "permanently deletes")
    press_and_wait(vm, "enter", "currently frozen")
    vm.press("enter", wait=False)
    vm.wait_for_reset()
    assert "board: ATA command F" not in vm.log

    vm.power_on_key("x")
    vm.wait_for_text("Ready", DRIVES)
    assert vm.variables.get("SecureErase") == b"\0"
    press_and_wait(vm, "esc", "Do you want to leave")
    vm.press("enter")
    setup.wait_for_advanced_mode(vm)
    open_secure_erase(vm)
    vm.wait_for_text("Ready", DRIVES)
    press_and_wait(vm, "enter", "will delete all partitions")
    press_and_wait(vm, "enter", "All data on this SSD")
    vm.press("enter", wait=False)
    vm.wait_for_pixel(305, 465, dialogs.PROGRESS_BAR)
    assert "ATA command F4" not in vm.log, "the bar moves while the command blocks"
    vm.screenshot("progress")
    vm.wait_for_log("board: ATA command F4 done; the drive is open")
    vm.wait_for_text("completed successfully", dialogs.BAND)
