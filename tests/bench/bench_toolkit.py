LIMITS = {"alpha_blend": 5_000_000, "opaque_copy": 1_000_000, "text_line": 300_000, "pointer_move": 500_000}


def test_drawing(bench):
    bench.start(application="toolkit_bench")
    for name, limit in LIMITS.items():
        bench.record(name, bench.figure(name), limit)
