"""A small picture in each depth that Pillow writes."""
import sys

from PIL import Image

picture = Image.radial_gradient("L").resize((9, 5))
for mode in ("1", "P", "RGB", "RGBA"):
    picture.convert(mode).save(f"{sys.argv[1]}/{mode}.bmp")
