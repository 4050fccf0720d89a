#!/usr/bin/python3
"""Writes one small picture in every supported form, and in some that are refused, into the given folder.

The picture is 24 x 17, black on the left and orange on the right (white where the form has no colours). A gradient of
the same size is written as ImageMagick's paletted BMPs with each size of information header.
"""
import subprocess
import sys
from pathlib import Path

from PIL import Image

ORANGE = (240, 128, 64)


def main(folder):
    folder.mkdir(parents=True, exist_ok=True)
    picture = Image.new("RGB", (24, 17))
    picture.paste(ORANGE, (12, 0, 24, 17))
    indexed = picture.quantize(2)
    mono = picture.convert("L").point(lambda value: 255 * bool(value)).convert("1")
    translucent = picture.copy()
    translucent.putalpha(128)

    for name, image in {"rgb": picture, "indexed": indexed, "mono": mono, "alpha": translucent}.items():
        image.save(folder / f"{name}.png")
        image.save(folder / f"{name}.bmp")
    indexed.save(folder / "keyed.png", transparency=indexed.getpixel((20, 0)))
    mono.convert("I").point(lambda value: value * 257).save(folder / "deep.png")
    for name, subsampling in {"444": 0, "422": 1, "420": 2}.items():
        picture.save(folder / f"{name}.jpg", quality=95, subsampling=subsampling)
    picture.save(folder / "progressive.jpg", progressive=True)
    (folder / "no_jfif.jpg").write_bytes((folder / "444.jpg").read_bytes().replace(b"JFIF", b"Exif"))

    gradient = Image.linear_gradient("L").resize((24, 17))
    Image.merge("RGB", [gradient, gradient.rotate(90), gradient.rotate(180)]).save(folder / "gradient.png")
    # ImageMagick writes the 124-byte header when the picture has a rendering intent, and the 108-byte one without.
    headers = {40: ["BMP3:"], 108: ["-intent", "Undefined", "BMP:"], 124: ["-intent", "Perceptual", "BMP:"]}
    for bits, colours in (4, 16), (8, 100):
        for size, form in headers.items():
            subprocess.run(["convert", folder / "gradient.png", "-colors", str(colours), "-type", "Palette", "-compress",
                            "none", *form[:-1], f"{form[-1]}{folder}/palette{bits}_{size}.bmp"], check=True)


main(Path(sys.argv[1]))
