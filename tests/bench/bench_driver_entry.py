def test_driver_entry(bench):
    bench.start(application="driver_entry_bench")
    bench.record("driver_entry", bench.figure("driver_entry"))
