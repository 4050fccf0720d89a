"""What the advanced mode costs, from a key to the end of the last Blt."""
import collections
import re

from koru.command import ROOT

from harness import dialogs, setup

from conftest import COUNT_INSTRUCTIONS, TIMEOUT

Frame = collections.namedtuple("Frame", "pixels ticks since_key free")
FRAME = r"board: frame pixels (\d+) ticks (\d+) since key (\d+) free (\d+)$"
SCREEN = 1024 * 768
ROW = 780 * 38
PAGE = 400 * 400
TAB_FORMS = ROOT / "refboard/forms/tabs"


def next_frame(vm, at_least):
    while True:
        frame = Frame(*map(int, vm.wait_for_log(FRAME, TIMEOUT).groups()))
        if frame.pixels >= at_least:
            return frame


def frames_after(vm, key, at_least):
    """The frames of that size from the key until the form rests."""
    start = len(vm.log)
    vm.press(key)
    drawn = lambda: [frame for frame in frames(vm.log[start:]) if frame.pixels >= at_least]
    vm.wait_until(drawn, "a frame", TIMEOUT)
    while (seen := drawn()) and (setup.wait_until_still(vm), drawn())[1] != seen:
        pass
    return seen


def frames(log):
    return [Frame(*map(int, found)) for found in re.findall(FRAME, log, re.M)]


def test_advanced_mode(bench):
    vm = bench.vm
    vm.start("wait-for-key", "trace-frames", "own-forms-only", qemu=COUNT_INSTRUCTIONS)
    vm.power_on_key("del")
    bench.record("first_frame", next_frame(vm, SCREEN).since_key)

    vm.press("f5")
    bench.record("message_box", next_frame(vm, SCREEN).since_key)
    vm.press("esc")
    next_frame(vm, SCREEN)

    slide = frames_after(vm, "right", PAGE // 4)
    bench.record("slide_frame", max(frame.ticks for frame in slide[1:]))
    moves = [frames_after(vm, "down", ROW)[0].since_key for _ in range(6)]
    bench.record("focus_move", max(moves))
    bench.record("open_page", frames_after(vm, "enter", PAGE)[0].since_key)


def sub_pages():
    """For each form, the prompts and targets of the links that it always shows, from the board's form sources."""
    links = collections.defaultdict(list)
    for source in sorted(TAB_FORMS.glob("*.forms")):
        form = None
        for line in source.read_text().splitlines():
            if found := re.match(r'form (\d+) "([^"]+)"', line):
                form = found[2] if found[2] in setup.TABS else int(found[1])
            elif found := re.match(r'  goto (\d+) "([^"]+)"', line):
                links[form].append((found[2], int(found[1])))
    return links


def visit(vm, links, form):
    for prompt, target in links.get(form, []):
        setup.open_row(vm, prompt)
        visit(vm, links, target)
        vm.press("esc")
        setup.wait_until_still(vm)


def test_peak_memory(bench):
    """The steps above and a round of the tabs, then every page that the tabs always link to and the question before
    leaving. The memory map is read after each allocation, since memory that a step needed may be given back before
    its frame ends."""
    vm = bench.vm
    vm.start("wait-for-key", "trace-frames", "trace-least-memory", "own-forms-only", qemu=COUNT_INSTRUCTIONS)
    free_at_start = int(vm.wait_for_log(r"board: free (\d+)$", TIMEOUT)[1])
    vm.power_on_key("del")
    next_frame(vm, SCREEN)
    vm.press("f5")
    next_frame(vm, SCREEN)
    vm.press("esc")
    next_frame(vm, SCREEN)
    frames_after(vm, "right", PAGE // 4)
    for _ in range(6):
        frames_after(vm, "down", ROW)
    frames_after(vm, "enter", PAGE)
    for _ in setup.TABS:
        vm.press("right")
        next_frame(vm, PAGE // 4)
    # Back on the tab whose page was opened, which is still shown.
    vm.press("esc")

    links = sub_pages()
    current = "Tuning"
    for tab in setup.TABS[1:]:
        setup.select_tab(vm, tab, current)
        vm.press("home")
        visit(vm, links, current := tab)
    vm.press("esc")
    vm.wait_for_text("Quit without saving?", dialogs.BAND)
    vm.press("esc")
    setup.wait_for_advanced_mode(vm)
    least = min(int(free) for free in re.findall(r"board: least free (\d+)$", vm.log, re.M))
    # 16 MiB of it is the reserve that setup holds while it is open.
    bench.record("peak_memory_mib", (free_at_start - least) / 1024)
