"""Debian's kernel, with an initramfs of busybox and one script."""
import stat
from pathlib import Path

BUSYBOX = Path("/bin/busybox")


def kernel():
    return max(Path("/boot").glob("vmlinuz-*"))


def module_files(names):
    """These modules and those that they need, in the order of loading."""
    folder = Path("/lib/modules", kernel().name.removeprefix("vmlinuz-"))
    # A line names a module, then what it needs, the most basic last.
    lines = [line.replace(":", "").split() for line in (folder / "modules.dep").read_text().splitlines()]
    needs = {Path(line[0]).stem: line for line in lines}
    return list(dict.fromkeys(folder / path for name in names for path in reversed(needs[name])))


def cpio_entry(name, mode, data=b"", device=(0, 0)):
    def padded(part):
        return part + bytes(-len(part) % 4)

    fields = (0, mode, 0, 0, 1, 0, len(data), 0, 0, *device, len(name) + 1, 0)
    return padded(b"070701" + b"".join(b"%08X" % field for field in fields) + name.encode() + b"\0") + padded(data)


def initramfs(script, modules=(), files=None):
    """The script runs with /sys mounted and the modules loaded. `files` maps further paths to their contents."""
    modules = module_files(modules)
    start = ["#!/busybox sh", "/busybox mkdir -p /bin /sys", "/busybox --install -s /bin", "mount -t sysfs sysfs /sys",
             *(f"insmod /{path.name}" for path in modules)]
    files = {"init": "\n".join([*start, script, "sleep 1000"]).encode(), "busybox": BUSYBOX.read_bytes(),
             **{path.name: path.read_bytes() for path in modules}, **(files or {})}
    folders = {"dev", *(str(folder) for name in files for folder in Path(name).parents[:-1])}
    return b"".join([*(cpio_entry(name, stat.S_IFDIR | 0o755) for name in sorted(folders)),
                     cpio_entry("dev/console", stat.S_IFCHR | 0o600, device=(5, 1)),
                     *(cpio_entry(name, stat.S_IFREG | 0o755, data) for name, data in files.items()),
                     cpio_entry("TRAILER!!!", 0)])
