def test_forms_scaling(bench):
    bench.start(application="forms_bench")
    small, large = bench.figure("forms_500"), bench.figure("forms_5000")
    bench.record("forms_scaling", large / small)
