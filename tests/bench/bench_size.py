import subprocess

from koru.machine import BUILD


def test_driver_size(bench):
    packed = subprocess.run(["xz", "-9", "--stdout", BUILD / "KoruSetup.efi"], capture_output=True, check=True).stdout
    bench.record("driver_kib", len(packed) / 1024)
