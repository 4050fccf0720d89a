"""The reference board's setup data, and a much smaller one."""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))

from koru.forms.description import Description

for source in "refboard/forms/board_forms.forms", "tests/unit/engine/small_forms.forms":
    (Path(sys.argv[1]) / Path(source).stem).write_bytes(Description(ROOT / source).setup_data())
