"""The figures of the board's trace-stack part. The firmware promises 128 KiB of stack, and setup keeps to half."""
import re

DEEPEST = r"board: deepest stack (\d+) of \d+ bytes (.+)$"
LIMIT = 64 * 1024


def deepest(vm):
    """The deepest figure in the log, in bytes, and when it was logged; over every power-on."""
    return max((int(depth), when) for depth, when in re.findall(DEEPEST, vm.log, re.M))
