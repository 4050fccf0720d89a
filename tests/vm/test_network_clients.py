"""The update's clients over the firmware's network stack, against dnsmasq, nginx, pppoe-server and pppd."""
import random
import re
import time
import zipfile

from harness.wire import LossyWire
from koru.machine import BUILD
from koru.peer import ACCOUNT, FIXED_ADDRESSES, archive

PASSWORD = "forty-characters-are-the-longest-allowed"
IMAGE = random.Random(1).randbytes(400_000) + b"\xFF" * 600_000
ZIP = archive("build/NEW-BIOS-WITH-A-LONG-NAME.CAP", IMAGE)
STORED = archive("NEW-BIOS-WITH-A-LONG-NAME.CAP", IMAGE, zipfile.ZIP_STORED, streamed=True)
FILES = {"good.zip": ZIP, "damaged.zip": ZIP[:5000] + b"damage" + ZIP[5006:], "stored.zip": STORED}
DOWNLOADED = f"version 5010, {len(IMAGE)} bytes"

FIXED = f"fixed {' '.join(FIXED_ADDRESSES)}"
PPPOE = f"pppoe {ACCOUNT} {PASSWORD}"
DISCOVERY_STAGE, SESSION_STAGE = b"\x88\x63", b"\x88\x64"
PADT = 0xA7
LCP, IP = b"\xC0\x21", b"\x00\x21"


def start_probe(vm, cable, attempts, qemu=()):
    vm.start(options=["--application", BUILD / "network_probe.efi", *cable],
             qemu=["-fw_cfg", "name=opt/koru/attempts,string=" + "\n".join(attempts), *qemu])


def begin(vm):
    vm.wait_for_log("probe: ready")
    vm.press("enter", wait=False)


def result(vm):
    return vm.wait_for_log("probe: result (.*)")[1]


def attempt(vm):
    begin(vm)
    return result(vm)


def test_dhcp_and_fixed_addresses_download_and_recover_from_failures(vm, peer):
    peer.start(FILES).offer(5010, "good.zip")
    vm.usb.write("NEW-BIOS-WITH-A-LONG-NAME.CAP", IMAGE + b"an older, longer file")
    start_probe(vm, peer.cable, ["dhcp", "online", "online", FIXED, FIXED, FIXED, "dhcp", "dhcp"])

    assert attempt(vm) == DOWNLOADED
    assert vm.usb.read("NEW-BIOS-WITH-A-LONG-NAME.CAP") == IMAGE
    percents = [int(number) for number in re.findall(r"probe: (\d+) %", vm.log)]
    assert percents == sorted(percents) and len(percents) > 20
    peer.wait_for_log(r'nginx: 192\.168\.77\.1\d\d upload\.\S+ "GET /good.zip HTTP/1.1" 200')
    index, download = re.findall(r'nginx: .* 200 connection (\d+)', peer.log)[:2]
    assert index == download, "nginx keeps the connection, so the download goes over the index's"
    peer.offer(5010, "stored.zip")
    assert attempt(vm) == DOWNLOADED
    peer.wait_for_log(r'nginx: 192\.168\.77\.1\d\d \S+ "GET /stored.zip HTTP/1.1" 200')

    for path, connection in ("missing.zip", "online"), ("damaged.zip", "fixed"):
        peer.offer(5010, path)
        assert attempt(vm) == "no file", connection
    peer.offer(5010, "good.zip")
    assert attempt(vm) == DOWNLOADED
    peer.wait_for_log(rf'nginx: {FIXED_ADDRESSES[0]} \S+ "GET /good.zip HTTP/1.1" 200')

    peer.run("mv /etc/hosts /etc/hosts.kept; killall -HUP dnsmasq")
    assert attempt(vm).startswith("korudns->GetIPbyName")
    peer.wait_for_log("is NXDOMAIN")
    peer.run("mv /etc/hosts.kept /etc/hosts; killall -HUP dnsmasq")
    assert attempt(vm) == DOWNLOADED

    peer.offer(5010, "slow/good.zip")
    begin(vm)
    vm.wait_for_log(r"probe: \d+ %")
    peer.run("killall -KILL nginx")
    assert result(vm) == "no file"


def test_pppoe_logs_in_each_way_and_carries_the_download(vm, peer):
    peer.start(FILES, PASSWORD).offer(5010, "good.zip")
    wrong = f"pppoe {ACCOUNT} wrong"
    start_probe(vm, peer.cable, [wrong, PPPOE, wrong, PPPOE, PPPOE, PPPOE, "dhcp"])

    for authentication in "pap", "chap":
        peer.require(authentication)
        assert attempt(vm) == "korupppoe->Session = EFI_INVALID_PARAMETER"
        assert f"{authentication.upper()}_FAIL" in vm.log
        assert attempt(vm) == DOWNLOADED
        peer.wait_for_log(rf"rcvd \[{authentication.upper()} ")
    assert vm.usb.read("NEW-BIOS-WITH-A-LONG-NAME.CAP") == IMAGE

    peer.require(None)
    peer.offer(5010, "slow/good.zip")
    begin(vm)
    vm.wait_for_log(r"probe: \d+ %")
    vm.wait_for_log("LCP Send Echo Reply")
    assert result(vm) == DOWNLOADED
    assert all(re.fullmatch(r"10\.64\.0\.1\d\d", client) for client in re.findall(r"nginx: (\S+)", peer.log))
    for seen in r"rcvd \[LCP ProtRej.* 80 fd", r"rcvd \[LCP ProtRej.* 80 57", r"rcvd \[LCP EchoRep":
        assert re.search(seen, peer.log)
    assert PASSWORD not in vm.log and " ".join(f"{byte:x}" for byte in PASSWORD[:8].encode()) not in vm.log.lower()

    peer.run("killall pppoe-server")
    assert attempt(vm) == "korupppoe->Discovery = EFI_UNSUPPORTED"
    peer.offer(5010, "good.zip")
    assert attempt(vm) == DOWNLOADED


def test_pppoe_survives_lost_frames_and_gives_up_on_a_killed_server(vm, peer):
    seen, packets, silent = set(), [0], []

    def lose(frame, from_peer):
        """The first frame of each kind in each direction, and one in fifty of those with data."""
        session = frame[12:14] == SESSION_STAGE
        if session and frame[20:22] == IP:
            packets[0] += len(frame) > 1000
            return len(frame) > 1000 and packets[0] % 50 == 0
        if silent:
            return session and frame[20:22] != LCP
        kind = (from_peer, frame[20:23] if session else frame[12:16])
        first = kind not in seen
        seen.add(kind)
        return first

    peer.start(FILES, PASSWORD).offer(5010, "good.zip")
    wire = LossyWire(peer, lose)
    start_probe(vm, wire.cable, [PPPOE] * 3)
    assert attempt(vm) == DOWNLOADED
    peer.require("pap")
    assert attempt(vm) == DOWNLOADED
    assert len(wire.lost) > 20

    silent.append(True)
    begin(vm)
    vm.wait_for_log("PAP Send Authentication")
    peer.run("killall -KILL pppd")
    assert result(vm).startswith("korupppoe->Session")


def test_pppoe_reaches_ordinary_concentrators_and_notices_the_end_of_a_session(vm, peer):
    dropping_padts = [False]

    def lose(frame, from_peer):
        """The concentrator's PADTs, while told to."""
        return dropping_padts[0] and from_peer and frame[12:14] == DISCOVERY_STAGE and frame[15] == PADT

    peer.start(FILES, PASSWORD).offer(5010, "good.zip")
    peer.require(None)
    wire = LossyWire(peer, lose)
    start_probe(vm, wire.cable, [PPPOE] * 7)
    for services in "-S ISP", "-S ISP -S BIOS-2", "":
        peer.run(f"concentrator {services}")
        assert attempt(vm) == DOWNLOADED, services
        peer.wait_for_log("Session \\d+ created .* using Service-Name ''")

    peer.run("PPP_DNS=; ppp_options noauth")
    assert attempt(vm) == DOWNLOADED
    peer.wait_for_log(r"sent \[IPCP ConfRej id=0x\w+ <ms-dns1 0\.0\.0\.0> <ms-dns2 0\.0\.0\.0>\]")
    assert re.search(r"RemoteIP = 203\.0\.113\.10", vm.log)

    def ends_during_the_download(end, noticed):
        """Once the download runs, `end` ends the session and says when. The attempt ends at once."""
        before = len(vm.log)
        begin(vm)
        vm.wait_for_log(r"probe: \d+ %")
        ended = end()
        assert result(vm) == "link ended"
        assert time.monotonic() - ended < 10
        assert noticed in vm.log[before:]

    def kill_pppd():
        killed = time.monotonic()
        peer.run("killall -KILL pppd")
        return killed

    def time_is_up():
        vm.wait_until(lambda: "Connect time expired" in peer.log, "pppd to end the session")
        return time.monotonic()

    # Killed, pppd says nothing and the concentrator sends a PADT. At the end of its time pppd ends LCP first, and the
    # PADT that follows is lost.
    peer.offer(5010, "slower/good.zip")
    ends_during_the_download(kill_pppd, "PPPOEReceivePADT")
    # The first DNS query of a session may come before pppd lets IP through, and be asked again after 10 s.
    peer.run("ppp_options noauth maxconnect 20")
    dropping_padts[0] = True
    ends_during_the_download(time_is_up, "received LCP code is 5")
    assert wire.lost and all(frame[15] == PADT for frame in wire.lost)

    dropping_padts[0] = False
    peer.run("ppp_options noauth")
    peer.offer(5010, "good.zip")
    assert attempt(vm) == DOWNLOADED
