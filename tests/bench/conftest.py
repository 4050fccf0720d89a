"""The benchmarks count guest instructions: under -icount one instruction is one nanosecond and one tick of the TSC."""
import json

import pytest

from koru.command import ROOT
from koru.machine import BUILD

from limits import LIMITS

RESULTS = ROOT / "build/bench.json"
COUNT_INSTRUCTIONS = ["-icount", "shift=0,sleep=off"]
TIMEOUT = 900


class Bench:
    def __init__(self, vm, record_property):
        self.vm = vm
        self._record_property = record_property

    def start(self, *board, application=None, qemu=()):
        """Starts the board, or the application made from tests/bench/<application>.cpp."""
        options = ["--application", BUILD / f"{application}.efi"] if application else []
        return self.vm.start(*board, options=options, qemu=[*COUNT_INSTRUCTIONS, *qemu])

    def figure(self, name):
        """Waits for the guest to log "bench: <name> <number>"."""
        return int(self.vm.wait_for_log(rf"bench: {name} (\d+)$", TIMEOUT)[1])

    def record(self, name, value):
        self._record_property(name, {"value": value, "limit": LIMITS[name]})


@pytest.fixture
def bench(vm, record_property):
    return Bench(vm, record_property)


figures = {}


def pytest_runtest_logreport(report):
    figures.update(report.user_properties)


def over_limit():
    return [name for name, figure in figures.items() if figure["value"] > figure["limit"]]


def pytest_sessionfinish(session):
    if not hasattr(session.config, "workerinput"):
        RESULTS.write_text(json.dumps(figures, indent=2, sort_keys=True) + "\n")
        if over_limit():
            session.exitstatus = pytest.ExitCode.TESTS_FAILED


def pytest_terminal_summary(terminalreporter):
    terminalreporter.write_line(f"\n{'benchmark':24}{'value':>16}{'limit':>16}")
    for name, figure in sorted(figures.items()):
        verdict = "  over the limit" if name in over_limit() else ""
        terminalreporter.write_line(f"{name:24}{round(figure['value'], 2):>16,}{figure['limit']:>16,}{verdict}")
