from harness import dialogs, setup

TITLE = (0, 0, 512, 64)
FAN_OFF = (320, 596, 520, 632)
CHASSIS_FAN_1, DC, MANUAL, FAN_OFF_BOX, APPLY = (120, 315), (500, 190), (910, 555), (335, 614), (745, 719)
GRAPH_LEFT, GRAPH_BOTTOM = 358, 478
ACCENT, WHITE = (0xF2, 0xB7, 0x00), (0xFF, 0xFF, 0xFF)
RECORD_SIZE, DC_LOWER_DUTY, FAN_OFF_BYTE = 22, 18, 19


def test_a_dragged_curve_reaches_the_chip_at_once_and_is_kept_after_a_save(vm):
    setup.enter_setup(vm, "sensors=0A00:150")
    vm.press("f6")
    vm.wait_for_text("Ventix Control", TITLE)
    vm.click(*CHASSIS_FAN_1)
    vm.wait_for_pixel(45, 315, ACCENT)
    vm.click(*DC)
    vm.wait_for_log("fan chip: channel 2 duty 153")
    vm.click(*MANUAL)
    vm.wait_for_pixel(910, 579, ACCENT)

    x, y = GRAPH_LEFT + 149, GRAPH_BOTTOM - 148
    vm.move(x, y)
    vm.button(True)
    vm.move(x, y - 49)
    vm.wait_for_pixel(x - 7, y - 49, WHITE)
    vm.screenshot("dragging")
    vm.button(False)
    vm.click(*FAN_OFF_BOX)
    vm.wait_for_text("Fan off", FAN_OFF)
    vm.click(*APPLY)
    vm.wait_for_log("fan chip: channel 2 duty 0$")

    vm.press("esc")
    setup.wait_for_advanced_mode(vm)
    dialogs.save_and_reset(vm, "Save configuration")
    record = vm.variables.get("Ventix")[RECORD_SIZE:2 * RECORD_SIZE]
    assert (record[0], record[1], record[DC_LOWER_DUTY], record[FAN_OFF_BYTE]) == (2, 3, 80, 1)
