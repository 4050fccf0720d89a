import contextlib
import re
import shutil

import pytest

from harness.vm import Vm
from koru.command import ROOT
from koru.peer import Peer


@pytest.fixture
def vm(request):
    """A new machine, not yet started. Its last screen and its logs stay in build/scenarios/<test>/."""
    folder = ROOT / "build/scenarios" / re.sub(r"\W+", "_", request.node.name)
    shutil.rmtree(folder, ignore_errors=True)
    machine = Vm(folder)
    yield machine
    if machine.qmp:
        # A machine without a graphics card has no screen to take.
        with contextlib.suppress(OSError, RuntimeError):
            machine.screenshot("last")
    machine.stop()
    for bulk in [*folder.glob("*.img"), *folder.glob("*.ppm")]:
        bulk.unlink()
    print(f"See {folder}. The log ends with:", *machine.log.splitlines()[-25:], sep="\n")


@pytest.fixture
def peer(vm):
    """The Linux guest with the network's servers, not yet started. vm.start(options=peer.cable) plugs into it."""
    guest = Peer(vm.folder)
    yield guest
    guest.stop()
