"""The driver starts from the firmware volume on real firmware, or fails without leaving anything behind."""
import pytest


def test_the_driver_loads_its_setup_data_and_installs_its_protocols(vm):
    vm.start("report-driver")
    started = vm.wait_for_log(r"setup: started in (.*) with (\d+) pages and (\d+) variables")
    assert started[1] == "English", "the language's name comes from the firmware's HII database"
    assert int(started[2]) > 30 and int(started[3]) >= 55
    assert vm.wait_for_log("driver report: (.*)")[1] == "service=1 hot-keys=1 boot-logo=1 strings=1 browser=driver"
    vm.wait_for_log("board: boot flow starts")
    assert len(vm.variables.get("Setup")) == 473


@pytest.mark.parametrize("variant, status", [("missing-setup-data", "EFI_NOT_FOUND"),
                                             ("damaged-setup-data", "EFI_VOLUME_CORRUPTED")])
def test_bad_setup_data_is_logged_and_nothing_stays_installed(vm, variant, status):
    vm.start("report-driver", variant)
    vm.wait_for_log(f"setup: cannot load the setup data: {status}")
    assert vm.wait_for_log("driver report: (.*)")[1] == "service=0 hot-keys=0 boot-logo=0 strings=0 browser=other"
    vm.wait_for_log("board: the setup driver did not start")
