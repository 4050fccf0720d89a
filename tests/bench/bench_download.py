import zlib

from koru.disks import MIB
from koru.machine import BUILD, escaped


def firmware_like_image():
    """Code, pictures and a font, then erased flash. DEFLATE looks back too little to notice the repetition."""
    board = (BUILD / "ReferenceBoard.efi").read_bytes()
    return (board * (12 * MIB // len(board) + 1))[:12 * MIB].ljust(16 * MIB, b"\xFF")


def test_download_and_inflate(bench):
    deflated = bench.vm.folder / "deflated.img"
    deflated.write_bytes(zlib.compress(firmware_like_image(), wbits=-15))
    bench.start(application="download_bench", qemu=["-fw_cfg", f"name=opt/koru/deflated,file={escaped(deflated)}"])
    small, large, theirs, ours, _ = map(bench.figure,
                                        ["download_2", "download_16", "inflate_zlib", "inflate_ours", "comparison"])
    bench.record("download_scaling", large / small)
    bench.record("inflate_vs_zlib", ours / theirs)
