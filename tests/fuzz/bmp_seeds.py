"""A small picture in each depth that Pillow writes, and in ImageMagick's paletted forms with longer headers."""
import subprocess
import sys

from PIL import Image

folder = sys.argv[1]
picture = Image.radial_gradient("L").resize((9, 5))
for mode in ("1", "P", "RGB", "RGBA"):
    picture.convert(mode).save(f"{folder}/{mode}.bmp")
# Without a rendering intent the information header has 108 bytes, with one 124.
for bits, colours in (4, 16), (8, 100):
    for intent in "Undefined", "Perceptual":
        subprocess.run(["convert", f"{folder}/RGB.bmp", "-colors", str(colours), "-type", "Palette", "-compress", "none",
                        "-intent", intent, f"BMP:{folder}/{bits}_{intent}.bmp"], check=True)
