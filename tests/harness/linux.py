"""Debian's kernel, with an initramfs of busybox and one script."""
import stat
from pathlib import Path

BUSYBOX = Path("/bin/busybox")


def kernel():
    return max(Path("/boot").glob("vmlinuz-*"))


def module(name):
    return next(Path("/lib/modules", kernel().name.removeprefix("vmlinuz-")).rglob(f"{name}.ko"))


def cpio_entry(name, mode, data=b"", device=(0, 0)):
    def padded(part):
        return part + bytes(-len(part) % 4)

    fields = (0, mode, 0, 0, 1, 0, len(data), 0, 0, *device, len(name) + 1, 0)
    return padded(b"070701" + b"".join(b"%08X" % field for field in fields) + name.encode() + b"\0") + padded(data)


def initramfs(script, modules=()):
    """The script runs with /sys mounted and the modules loaded."""
    start = ["#!/busybox sh", "/busybox mkdir /bin /sys", "/busybox --install -s /bin", "mount -t sysfs sysfs /sys",
             *(f"insmod /{name}.ko" for name in modules)]
    files = {"init": "\n".join([*start, script, "sleep 1000"]).encode(), "busybox": BUSYBOX.read_bytes(),
             **{f"{name}.ko": module(name).read_bytes() for name in modules}}
    return b"".join([cpio_entry("dev", stat.S_IFDIR | 0o755),
                     cpio_entry("dev/console", stat.S_IFCHR | 0o600, device=(5, 1)),
                     *(cpio_entry(name, stat.S_IFREG | 0o755, data) for name, data in files.items()),
                     cpio_entry("TRAILER!!!", 0)])
