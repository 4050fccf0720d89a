"""What all build commands share: how they fail and how they write."""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


class InputError(Exception):
    """A mistake in a source file. `where` is "file:line"."""

    def __init__(self, where, reason):
        super().__init__(f"{where}: error: {reason}")


def run_command(main):
    try:
        main()
    except (InputError, OSError) as error:
        sys.exit(str(error))


def write_if_changed(path, content):
    """Leaves an unchanged file alone, so that nothing that depends on it is rebuilt."""
    path = Path(path)
    data = content.encode() if isinstance(content, str) else content
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
