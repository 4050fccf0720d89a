FIGURES = ["alpha_blend", "opaque_copy", "text_line", "pointer_move"]


def test_drawing(bench):
    bench.start(application="toolkit_bench")
    for name in FIGURES:
        bench.record(name, bench.figure(name))
