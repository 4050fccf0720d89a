"""The settings engine against the board's forms and those of the firmware's own drivers."""
import re

from koru.machine import BUILD

PLATFORM_SETUP_CLASS = "93039971-8545-4B04-B45E-32EB8326040E"
IP4 = "IP4_CONFIG2_IFR_NVDATA"


def run_probe(vm, *changes):
    """Powers on, opens all forms, makes the changes and saves. Returns what was logged."""
    start = len(vm.log)
    vm.start(options=["--application", BUILD / "forms_probe.efi"],
             qemu=["-fw_cfg", f"name=opt/koru/changes,string=;{';'.join(changes)};"])
    assert vm.wait_for_log(r"probe: saved, (\d+) failed")[1] == "0"
    vm.stop()
    return vm.log[start:]


def questions(log):
    """(name, value) of every question, but for the clock readings that a driver offers as a starting value."""
    return [pair for pair in re.findall(r"probe: question (.*) = (.*), state", log) if "Revocation" not in pair[0]]


def test_all_forms_are_parsed_and_a_save_keeps_exactly_what_was_changed(vm):
    first = run_probe(vm)
    form_sets = re.findall(r"probe: form set \S+ class (\S+) pages (\d+)", first)
    assert len(form_sets) >= 13 + 4
    assert all((pages != "0") == (kind.upper() == PLATFORM_SETUP_CLASS) for kind, pages in form_sets)
    assert set(re.findall(r"probe: condition (\d+)", first)) == {"0"}
    assert re.findall(r"(?<=late form has )\d+|malformed", first) == ["1", "2", "malformed", "0", "1", "0"]
    assert vm.variables.get("Boot0001") is None, "the HTTP boot driver adds an option whenever it is routed to"

    changes = {"Setup/Fast Boot": "01", f"{IP4}/Configured": "01", f"{IP4}/Local IP Address": "10.0.2.20",
               f"{IP4}/Local NetMask": "255.255.255.0", f"{IP4}/Local Gateway": "10.0.2.2"}
    second = run_probe(vm, *(f"{name}={value}" for name, value in changes.items()))
    assert questions(second) == questions(first)

    after_reset = questions(run_probe(vm))
    assert dict(now for now, before in zip(after_reset, questions(first), strict=True) if now != before) == changes
