from harness.boot_variables import set_timeout


def test_boot_path(bench):
    set_timeout(bench.vm, 0)
    bench.start("time-boot")
    bench.record("boot_path", bench.figure("boot_path"))
