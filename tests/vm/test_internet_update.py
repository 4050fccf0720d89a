"""The internet update through its screens, against the peer guest."""
import re
import time

from harness import setup, stack
from harness.wire import LossyWire
from koru.peer import ACCOUNT, FIXED_ADDRESSES, PASSWORD, SAMPLE_IMAGE, archive

DIALOG = (200, 229, 860, 400)
INTERNET_BUTTON = (180, 249)
PATH_LINE = (40, 170, 980, 200)
INTERNET_LABEL = (90, 230, 270, 268)
DHCP, PPPOE, FIXED_IP = range(3)
ETHERNET_HEADER, TCP, HTTP_PORT, FIN = 14, 6, 80, 0x01
DISCOVERY_STAGE, PADT = b"\x88\x63", 0xA7


def answer(vm, text, *keys):
    vm.wait_for_text(text, DIALOG)
    vm.press(*keys)


def choose_connection(vm, tile):
    vm.click(*INTERNET_BUTTON)
    answer(vm, "Internet connection type", *["right"] * tile, "enter", "enter")


def type_login(vm, password):
    vm.type(ACCOUNT).press("tab").type(password)


def log_in(vm, password):
    choose_connection(vm, PPPOE)
    type_login(vm, password)
    vm.screenshot("login")
    vm.press("tab", "tab", "enter")


def enable_the_network(vm, cable, *board):
    setup.enter_setup(vm, *board, options=cable)
    setup.select_tab(vm, "Tools")
    vm.press("enter", "right", "enter", "enter")
    answer(vm, "enables the network", "enter")
    vm.power_on_key("del")
    answer(vm, "BIOS update method", "esc")


def test_an_update_is_found_downloaded_and_flashed(vm, peer):
    image = SAMPLE_IMAGE.read_bytes()
    peer.start({"new.zip": archive("NEW.CAP", image)}).offer(5010, "missing.zip")
    enable_the_network(vm, peer.cable, "trace-stack")
    assert vm.variables.get("EnterQvUpdate") == b"\0"

    choose_connection(vm, FIXED_IP)
    for octet in ".".join(FIXED_ADDRESSES).split("."):
        vm.type(octet).press("tab")
    vm.screenshot("addresses")
    vm.press("tab", "enter")
    answer(vm, "Latest BIOS", "enter")
    answer(vm, "File not found", "enter")
    peer.wait_for_log(rf'nginx: {FIXED_ADDRESSES[0]} \S+ "GET /missing.zip HTTP/1.1" 404')

    log_in(vm, "wrong")
    answer(vm, "Connection Failed", "enter")
    log_in(vm, PASSWORD)
    answer(vm, "Latest BIOS", "enter")
    answer(vm, "File not found", "enter")
    peer.wait_for_log(r'nginx: 10\.64\.0\.1\d\d \S+ "GET /missing.zip')
    assert PASSWORD not in vm.log

    peer.offer(5009, "new.zip")
    choose_connection(vm, DHCP)
    answer(vm, "already up to date", "enter")
    peer.offer(5010, "slow/new.zip")
    vm.click(*INTERNET_BUTTON)
    vm.wait_for_text("Latest BIOS", DIALOG)
    vm.screenshot("offer")
    vm.press("enter")
    vm.wait_for_pixel(400, 465, (0xF0, 0x80, 0x40))
    vm.screenshot("download")
    answer(vm, "Download successfully", "enter")
    vm.wait_for_pixel(300, 650, (0xF0, 0x80, 0x40))
    vm.screenshot("flashing")
    # A downloaded image has no file on a drive, and no name of a stick's file is made up for it.
    assert vm.find_text("File Path: fs0:\\", PATH_LINE) and not vm.find_text("KORU-", PATH_LINE)
    vm.wait_for_log("board: firmware version 5010")
    assert vm.usb.read("NEW.CAP") == image and vm.flash.read_bytes().startswith(image)
    assert stack.deepest(vm)[0] < stack.LIMIT



def closes_from_web_server(frame):
    """Whether the Ethernet frame is a TCP segment with FIN from port 80."""
    if frame[12:14] != b"\x08\x00" or frame[23] != TCP:
        return False
    segment = frame[ETHERNET_HEADER + (frame[ETHERNET_HEADER] & 0xF) * 4:]
    return segment[:2] == HTTP_PORT.to_bytes(2, "big") and segment[13] & FIN


def test_servers_that_end_connections_serve_the_update(vm, peer):
    """busybox's httpd closes the connection after every answer, and lighttpd after 5 s without a request."""
    image = SAMPLE_IMAGE.read_bytes()
    peer.start({"new.zip": archive("NEW.CAP", image)}).serve_with("busybox").offer(5010, "new.zip")
    losing = []

    def lose(frame, from_peer):
        """While `losing`, the web server's FINs, until a request crosses them."""
        if losing and from_peer and closes_from_web_server(frame):
            return True
        if not from_peer and b"GET /" in frame and wire.lost:
            losing.clear()
        return False

    wire = LossyWire(peer, lose)
    enable_the_network(vm, wire.cable)

    choose_connection(vm, DHCP)
    answer(vm, "Latest BIOS", "enter")
    answer(vm, "Download successfully", "right", "enter")
    peer.wait_for_log(r"url:/new\.zip\s+\S+ response:200")
    assert vm.usb.read("NEW.CAP") == image

    # Still online: the index comes over the connection that busybox closed, and then from another server.
    peer.serve_with("lighttpd")
    vm.click(*INTERNET_BUTTON)
    vm.wait_for_text("Latest BIOS", DIALOG)
    # The user reads the offer for longer than lighttpd's idle limit.
    time.sleep(10)
    peer.run("netstat -tn | grep -q ':80 .*ESTABLISHED' || echo peer: no connection is open")
    assert "peer: no connection is open" in peer.log
    vm.press("enter")
    answer(vm, "Download successfully", "right", "enter")
    peer.wait_for_log(r'lighttpd: 192\.168\.77\.1\d\d \S+ "GET /new\.zip HTTP/1\.1" 200')

    # Now lighttpd's FIN comes only after the next request: the request went out on a closed connection.
    losing.append(True)
    vm.click(*INTERNET_BUTTON)
    vm.wait_for_text("Latest BIOS", DIALOG)
    peer.run("while netstat -tn | grep -q ':80 .*ESTABLISHED'; do sleep 0.2; done")
    vm.press("enter")
    answer(vm, "Download successfully", "right", "enter")
    assert wire.lost and "HTTP: the server had closed the connection" in vm.log
    peer.wait_for_log(r'"GET /new\.zip HTTP/1\.1" 200[\s\S]*"GET /new\.zip HTTP/1\.1" 200')


def test_a_session_ended_between_tries_is_dialled_again(vm, peer):
    """The concentrator ends the session while the update waits for the user: after a download with a PADT, and at
    the offer with LCP alone, its PADT lost. The Internet button turns offline, and the next try asks to log in and
    starts with discovery."""
    dropping_padts = []

    def lose(frame, from_peer):
        return bool(dropping_padts) and from_peer and frame[12:14] == DISCOVERY_STAGE and frame[15] == PADT

    peer.start({"new.zip": archive("NEW.CAP", SAMPLE_IMAGE.read_bytes())}).offer(5010, "new.zip")
    wire = LossyWire(peer, lose)
    enable_the_network(vm, wire.cable)
    log_in(vm, PASSWORD)
    answer(vm, "Latest BIOS", "enter")
    answer(vm, "Download successfully", "right", "enter")

    def next_try_logs_in_again(end, noticed, start_the_try):
        sessions = len(re.findall(r"Session \d+ created", peer.log))
        end()
        vm.wait_for_log(noticed)
        start_the_try()
        shown = vm.wait_until(lambda: vm.find_text("Internet connection type", DIALOG) and "asked"
                              or vm.find_text("Connection Failed", DIALOG) and "failed", "the next try")
        assert shown == "asked", "the ended session was used again"
        vm.press(*["right"] * PPPOE, "enter", "enter")
        type_login(vm, PASSWORD)
        vm.press("tab", "tab", "enter")
        vm.wait_for_log("PPPOE PADI")
        vm.wait_for_text("Latest BIOS", DIALOG)
        assert len(re.findall(r"Session \d+ created", peer.log)) == sessions + 1

    # Killed, pppd says nothing and the concentrator sends a PADT.
    def kill_pppd():
        # pppd ends LCP by itself only while its channel stands, as when the link has been idle for this long. Signalled,
        # it takes the channel down first.
        peer.run("ppp_options require-chap idle 15")
        peer.run("killall -KILL pppd")

    # The button says so before the next try, and the ended session is logged once, not at every tick of the timer.
    def offline_then_try():
        vm.move(600, 700)
        vm.wait_for_text("Internet (Offline)", INTERNET_LABEL)
        time.sleep(3)
        assert vm.log[ended_at:].count("strange state") <= 1
        vm.click(*INTERNET_BUTTON)

    ended_at = len(vm.log)
    next_try_logs_in_again(kill_pppd, "PPPOEReceivePADT", offline_then_try)
    dropping_padts.append(True)
    next_try_logs_in_again(lambda: None, "received LCP code is 5", lambda: vm.press("enter"))
    assert "lack of activity" in peer.log
    assert wire.lost and all(frame[15] == PADT for frame in wire.lost)
    vm.press("enter")
    answer(vm, "Download successfully", "right", "enter")
