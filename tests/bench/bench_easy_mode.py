"""What the easy mode costs: to appear, and to keep its readings and fans moving."""
from bench_advanced_mode import SCREEN, frames, next_frame
from conftest import COUNT_INSTRUCTIONS, TIMEOUT

SECOND = 1_000_000_000


def test_easy_mode(bench):
    vm = bench.vm
    vm.start("wait-for-key", "trace-frames", "own-forms-only", qemu=COUNT_INSTRUCTIONS)
    vm.wait_for_log("board: free", TIMEOUT)
    vm.power_on_key("del")
    next_frame(vm, SCREEN)
    vm.press("f7")
    bench.record("easy_mode_frame", next_frame(vm, SCREEN).since_key)

    start = len(vm.log)
    since = lambda: [frame for frame in frames(vm.log[start:]) if frame.since_key >= SECOND]
    vm.wait_until(lambda: any(frame.since_key >= 2 * SECOND for frame in since()), "two seconds", TIMEOUT, pause=0.5)
    idle = [frame.ticks for frame in since() if frame.since_key < 2 * SECOND]
    assert len(idle) >= 20, "the fans do not turn"
    bench.record("easy_mode_second", sum(idle))
