"""The QEMU machine that carries the reference board, and the folder that keeps its state."""
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from koru.command import ROOT
from koru.disks import MIB, Disk
from koru.variable_store import VariableStore

BUILD = ROOT / "build/firmware"
FIRMWARE_CODE = "/usr/share/OVMF/OVMF_CODE_4M.fd"
FIRMWARE_VARIABLES = "/usr/share/OVMF/OVMF_VARS_4M.fd"
# The same firmware built for Secure Boot, which needs SMM. These variables have Secure Boot on, with a test key in PK,
# KEK and db whose private half comes with the package, so that the board can be signed and still starts.
SECURE_BOOT_CODE = "/usr/share/OVMF/OVMF_CODE_4M.secboot.fd"
SECURE_BOOT_VARIABLES = "/usr/share/OVMF/OVMF_VARS_4M.snakeoil.fd"
TEST_KEY = "/usr/share/ovmf/PkKek-1-snakeoil.key"
TEST_CERTIFICATE = "/usr/share/ovmf/PkKek-1-snakeoil.pem"
TEST_KEY_PASSWORD = "snakeoil"

# A new disk gets what the build left in disks/<name>/.
DISKS = {"usb": ("KORU USB", 128 * MIB), "sata": ("KORU SATA", 256 * MIB), "nvme": ("KORU NVME", 64 * MIB)}

# The scratch flash chip, which the board sees as a shared-memory device.
FLASH_SIZE = 32 * MIB

DISPLAYS = {
    "1024x768": ["-vga", "none", "-device", "ramfb"],
    "1920x1080": ["-vga", "none", "-device", "VGA,xres=1920,yres=1080"],
    "vga": ["-vga", "std"],
    "none": ["-vga", "none"],
}


def board_parts():
    """(option, help) for each row of the board's table of parts."""
    rows = re.findall(r'\{"([\w-]+)",\s*k(\w+),[^"]*"(.*)"\}', (ROOT / "refboard/parts.cpp").read_text())
    return [(name, text) if kind == "Variant" else (f"no-{name}", f"without {text}") for name, kind, text in rows]


class State:
    """What lasts from one run of the machine to the next."""

    def __init__(self, folder):
        self.folder = Path(folder).resolve()
        self.variables = VariableStore(self.folder / "vars.fd")
        self.usb, self.sata, self.nvme = (Disk(self.folder / f"{name}.img") for name in DISKS)
        self.flash = self.folder / "flash.bin"
        self.debug_log = self.folder / "debug.log"
        self.serial_log = self.folder / "serial.log"

    def fill(self, variables=FIRMWARE_VARIABLES):
        """Makes whatever is missing; a new variable store is a copy of `variables`."""
        self.folder.mkdir(parents=True, exist_ok=True)
        if not self.variables.path.exists():
            shutil.copyfile(variables, self.variables.path)
        if not self.flash.exists():
            with self.flash.open("wb") as chip:
                chip.truncate(FLASH_SIZE)
        for name, (label, size) in DISKS.items():
            if not (disk := getattr(self, name)).path.exists():
                disk.create(size, label).copy_in(BUILD / "disks" / name)
        return self


def signed_with_test_key(state, image):
    """A copy of the image in the state folder that the Secure Boot variables' db accepts."""
    signed = state.folder / f"signed-{Path(image).name}"
    with tempfile.TemporaryDirectory() as folder:
        key = Path(folder) / "key.pem"
        subprocess.run(["openssl", "rsa", "-in", TEST_KEY, "-passin", f"pass:{TEST_KEY_PASSWORD}", "-out", key],
                       check=True, capture_output=True)
        subprocess.run(["sbsign", "--key", key, "--cert", TEST_CERTIFICATE, "--output", signed, image],
                       check=True, capture_output=True)
    return signed


def escaped(value):
    """A comma would end the value of a QEMU option."""
    return str(value).replace(",", ",,")


def drive(name, disk):
    return ["-drive", f"if=none,id={name},format=raw,cache=unsafe,file={escaped(disk.path)}"]


def firmware_options(secure_boot):
    """The firmware's code is pflash unit 0. The Secure Boot build keeps its variables where only SMM may write them."""
    if not secure_boot:
        return ["-machine", "q35", "-drive", f"if=pflash,format=raw,readonly=on,file={FIRMWARE_CODE}"]
    return ["-machine", "q35,smm=on", "-global", "driver=cfi.pflash01,property=secure,value=on",
            "-drive", f"if=pflash,format=raw,readonly=on,file={SECURE_BOOT_CODE}"]


def qemu_command(state, board=(), display="1024x768", application=None, link=None, secure_boot=False):
    """`link` is the loopback port at the other end of the network cable. With Secure Boot the image is signed first."""
    network = f"socket,connect=127.0.0.1:{link}" if link else "user,restrict=on"
    application = application or BUILD / "ReferenceBoard.efi"
    if secure_boot:
        application = signed_with_test_key(state, application)
    return [
        "qemu-system-x86_64", "-name", "Koru Setup", "-nodefaults", "-m", "1024",
        "-accel", "tcg,tb-size=128", "-cpu", "EPYC-Rome,check=off", "-rtc", "base=localtime",
        *firmware_options(secure_boot),
        "-drive", f"if=pflash,format=raw,cache=unsafe,file={escaped(state.variables.path)}",
        "-kernel", str(application),
        "-fw_cfg", f"name=opt/koru/board,string={escaped(' '.join(board))} ",
        *DISPLAYS[display],
        "-device", "qemu-xhci,id=xhci", "-device", "usb-tablet",
        *drive("usb", state.usb), "-device", "usb-storage,id=stick,drive=usb,removable=on",
        *drive("sata", state.sata), "-device", "ide-hd,drive=sata,bus=ide.0",
        *drive("nvme", state.nvme), "-device", "nvme,drive=nvme,serial=KORU0001",
        "-netdev", f"{network},id=net", "-device", "virtio-net-pci,netdev=net,romfile=",
        "-object", f"memory-backend-file,id=flash,share=on,size={FLASH_SIZE},mem-path={escaped(state.flash)}",
        "-device", "ivshmem-plain,memdev=flash,addr=0x10",
        "-chardev", f"file,id=log,append=on,path={escaped(state.debug_log)}",
        "-device", "isa-debugcon,iobase=0x402,chardev=log",
        "-chardev", f"file,id=serial,path={escaped(state.serial_log)}", "-serial", "chardev:serial",
    ]
