"""Every figure that the benchmarks record, and the limit above which its test fails. A figure that is missing here
cannot be recorded, and the README's table "Figures" lists each one, which the test run checks."""
LIMITS = {
    "driver_entry": 60_000_000,
    "boot_path": 150_000_000,
    "first_frame": 500_000_000,
    "message_box": 40_000_000,
    "slide_frame": 15_000_000,
    "open_page": 60_000_000,
    "focus_move": 5_000_000,
    "easy_mode_frame": 150_000_000,
    "easy_mode_second": 60_000_000,
    "alpha_blend": 5_000_000,
    "opaque_copy": 1_000_000,
    "text_line": 300_000,
    "pointer_move": 500_000,
    "forms_scaling": 12,
    "download_scaling": 9,
    "inflate_vs_zlib": 2,
    "peak_memory_mib": 80,
    "driver_kib": 1024,
}
