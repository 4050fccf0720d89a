"""Whole update images, and bare runs of sections in each wrapping."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

from koru import update_image, volume

code = volume.section(volume.SECTION_PE32, b"MZ" * 20)
inner = volume.section(volume.SECTION_VOLUME, volume.firmware_volume([update_image.module_file(b"MZ", False)]))
seeds = {
    "plain": update_image.update_image(b"MZ", 5010, nested=False),
    "nested": update_image.update_image(b"MZ", 5010),
    "bare": volume.firmware_volume([volume.firmware_file(update_image.INNER_VOLUME, "volume", [inner])]),
    "lzma": update_image.stored(update_image.lzma_packed(code)),
    "checked": update_image.checked(code),
}
for name, data in seeds.items():
    (Path(sys.argv[1]) / name).write_bytes(data)
