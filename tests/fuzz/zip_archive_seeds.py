#!/usr/bin/python3
"""Writes DEFLATE streams of every block type and archives, the common tools' among them, into the given folder."""
import random
import shutil
import sys
import zlib
from pathlib import Path

from koru.peer import archive

folder = Path(sys.argv[1])
chance = random.Random(1)
# Rare bytes get the long codes; the repeats have every short distance, and one near the longest.
skewed = bytes(min(int(chance.expovariate(0.3)), 255) for _ in range(30_000))
samples = {"short": b"the image, the image", "skewed": skewed + skewed[:300],
           "runs": b"".join(chance.randbytes(period) * 40 for period in range(1, 20))}
strategies = {"default": zlib.Z_DEFAULT_STRATEGY, "fixed": zlib.Z_FIXED, "huffman": zlib.Z_HUFFMAN_ONLY}

for name, data in samples.items():
    for kind, strategy in strategies.items():
        packer = zlib.compressobj(9, wbits=-15, strategy=strategy)
        half = len(data) // 2
        stream = packer.compress(data[:half]) + packer.flush(zlib.Z_SYNC_FLUSH) + packer.compress(data[half:])
        (folder / f"{name}_{kind}").write_bytes(stream + packer.flush())
(folder / "stored").write_bytes(zlib.compress(samples["short"], 0, -15))
(folder / "archive.zip").write_bytes(archive("folder/NEW.CAP", samples["runs"]))
# Stored, deflated and streamed entries, and some that are refused.
for made in (Path(__file__).parents[1] / "unit/update/net/archives").glob("*.zip"):
    shutil.copy(made, folder)
