"""A small picture in both samplings."""
import sys

from PIL import Image

gradient = Image.linear_gradient("L").resize((24, 17))
picture = Image.merge("RGB", [gradient, gradient.rotate(90), gradient.rotate(180)])
for subsampling in (0, 2):
    picture.save(f"{sys.argv[1]}/{subsampling}.jpg", subsampling=subsampling, optimize=True)
