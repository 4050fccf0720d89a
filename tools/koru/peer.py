"""The other end of the network cable: a Linux guest with dnsmasq, nginx, pppoe-server and pppd (see tools/peer/start).

It is joined to the machine by a QEMU socket on loopback and has no other link, so no packet leaves the two."""
import io
import re
import socket
import subprocess
import time
import zipfile
from pathlib import Path

from koru import linux
from koru.command import ROOT
from koru.machine import BUILD, escaped

PACKAGES = ROOT / "build/peer"
PROGRAMS = ["usr/sbin/dnsmasq", "usr/sbin/nginx", "usr/sbin/pppd", "usr/sbin/pppoe", "usr/sbin/pppoe-server"]
PROGRAMS += ["usr/sbin/lighttpd", "usr/lib/lighttpd/mod_accesslog.so"]
MODULES = ["virtio_pci", "virtio_net", "virtio-rng", "ppp_async", "ppp_deflate"]
TIMEOUT = 180

ACCOUNT, PASSWORD = "koru", "fern"
FIXED_ADDRESSES = ("192.168.77.20", "255.255.255.0", "192.168.77.1", "192.168.77.1")
INDEX_FOLDERS = ("/srv/pub/KORU/mb/idx/AM4/private", "/srv/pub/KORU/mb/idx/Z2")
SAMPLE_VERSION = 5010
SAMPLE_IMAGE = BUILD / f"disks/usb/KORU-{SAMPLE_VERSION}.CAP"


class Pipe(io.RawIOBase):
    """Takes what is written and cannot seek back, as a pipe to another program."""

    def __init__(self):
        super().__init__()
        self.written = bytearray()

    def writable(self):
        return True

    def write(self, data):
        self.written += data
        return len(data)


def archive(name, contents, method=zipfile.ZIP_DEFLATED, streamed=False):
    """A ZIP file with one entry: deflated, as the update server has them, or stored, or written to a pipe, so that
    its sizes follow the data."""
    packed = Pipe() if streamed else io.BytesIO()
    with zipfile.ZipFile(packed, "w", method) as file:
        file.writestr(name, contents)
    return bytes(packed.written if streamed else packed.getvalue())


def build_setting(name):
    return re.search(rf'{name}\[\] = "(.*)"', (BUILD / "generated/resources/build_settings.h").read_text())[1]


def server_files():
    """The programs and their libraries, by their paths in the guest."""
    subprocess.run([ROOT / "tools/fetch-peer-packages", PACKAGES], check=True)
    root = PACKAGES / "root"
    files = {name: root / name for name in PROGRAMS}
    search = f"{root}/usr/lib/x86_64-linux-gnu:{root}/lib/x86_64-linux-gnu"
    listing = subprocess.run(["/usr/bin/ldd", *files.values()], env={"LD_LIBRARY_PATH": search}, check=True,
                             capture_output=True, text=True).stdout
    files |= {f"lib/{name}": Path(path) for name, path in re.findall(r"(\S+) => (/.*) \(", listing)}
    files["lib64/ld-linux-x86-64.so.2"] = Path("/lib64/ld-linux-x86-64.so.2")
    return {name: path.read_bytes() for name, path in files.items()}


def free_port():
    with socket.create_server(("127.0.0.1", 0)) as probe:
        return probe.getsockname()[1]


class Peer:
    def __init__(self, folder):
        self.folder = Path(folder)
        self.log_path = self.folder / "peer.log"
        self.port = None
        self._process = None
        self._commands = 0

    def start(self, served, password=PASSWORD):
        """Returns once the servers are up. `served` maps the web server's paths to their contents."""
        hosts = " ".join(map(build_setting, ("kDownloadHost", "kUploadHost", "kIndexHost")))
        script = f"ACCOUNT={ACCOUNT} PASSWORD={password} HOSTS='{hosts}'\n{(ROOT / 'tools/peer/start').read_text()}"
        files = server_files() | {f"srv/{name}": contents for name, contents in served.items()}
        initramfs = self.folder / "peer.img"
        initramfs.write_bytes(linux.initramfs(script, MODULES, files))

        self.port = free_port()
        with self.log_path.open("wb") as log:
            self._process = subprocess.Popen(
                ["setpriv", "--pdeathsig", "KILL", "qemu-system-x86_64", "-name", "Koru peer", "-nodefaults",
                 "-display", "none", "-no-reboot", "-m", "512", "-accel", "tcg,tb-size=128", "-serial", "stdio",
                 "-kernel", linux.kernel(), "-initrd", escaped(initramfs),
                 "-append", "console=ttyS0 quiet panic=-1 mitigations=off cryptomgr.notests no_timer_check",
                 "-netdev", f"socket,id=net,listen=127.0.0.1:{self.port}", "-device", "virtio-rng-pci",
                 "-device", "virtio-net-pci,netdev=net,romfile=,mac=52:54:00:77:00:01"],
                stdin=subprocess.PIPE, stdout=log, bufsize=0)
        self.wait_for_log("peer: ready")
        return self

    def stop(self):
        if self._process:
            self._process.kill()
            self._process.communicate()
        self._process = None

    @property
    def cable(self):
        """The options that plug a machine of tools/vm into this guest."""
        return ["--link", str(self.port)]

    @property
    def log(self):
        """What the servers have logged."""
        return self.log_path.read_text(errors="replace")

    def wait_for_log(self, pattern):
        deadline = time.monotonic() + TIMEOUT
        while not (match := re.search(pattern, self.log)):
            if self._process.poll() is not None or time.monotonic() > deadline:
                raise OSError(f"the peer did not log {pattern!r}; see {self.log_path}")
            time.sleep(0.05)
        return match

    def run(self, command):
        """Runs a line in the guest's shell, and waits for it."""
        self._commands += 1
        self._process.stdin.write(f"{command}; echo peer: done {self._commands}.\n".encode())
        self.wait_for_log(rf"peer: done {self._commands}\.")

    def offer(self, version, path):
        """Makes the index name this file."""
        index = rf"<version> {version}\r\n<release-date> 09/17/2019\r\n<path> /{path}\r\n"
        name = build_setting("kBoardModel").replace(" ", "-")
        for folder in INDEX_FOLDERS:
            self.run(f"mkdir -p {folder}; printf '{index}' >{folder}/{name}.idx")

    def serve_with(self, server):
        """Puts another web server on the same files: "nginx", "busybox" or "lighttpd"."""
        self.run(f"web_server {server}")
        return self

    def require(self, authentication):
        """Sets what the next PPPoE session asks for: "pap", "chap" or None."""
        self.run(f"ppp_options {f'require-{authentication}' if authentication else 'noauth'}")
