import pytest

from koru import figures
from koru.command import InputError

LIMITS = {"first_frame": 500_000_000, "text_line": 300_000, "forms_scaling": 12, "driver_kib": 1024}
TABLE = """\
## Figures

| figure | what is counted | limit | measured |
|---|---|---|---|
| `first_frame` | from DEL to the first frame | 500 M | 184.4 M |
| `retired` | what no benchmark counts now | 9 | 1.0 |
| `driver_kib` | the driver, in KiB | 1024 | 660 |
| `text_line` | a line of text | 0.3 M | 0.1 M |
| `forms_scaling` | 5000 questions over 500 | 12 | 9.00 |

## Passwords
"""


def test_the_table_takes_the_measured_values_and_keeps_what_the_run_left_out():
    limits = LIMITS | {"boot_path": 150_000_000}
    written = figures.rewrite(TABLE, limits, {"first_frame": 185_812_345, "forms_scaling": 9.414, "driver_kib": 669.27})
    assert written == """\
## Figures

| figure | what is counted | limit | measured |
|---|---|---|---|
| `first_frame` | from DEL to the first frame | 500 M | 185.8 M |
| `text_line` | a line of text | 0.3 M | 0.1 M |
| `forms_scaling` | 5000 questions over 500 | 12 | 9.41 |
| `driver_kib` | the driver, in KiB | 1024 | 669.3 |
| `boot_path` |  | 150 M |  |

## Passwords
"""
    assert list(figures.faults(written, limits)) == [
        "README.md: error: the table does not say what boot_path counts"]


@pytest.mark.parametrize("limits, table, fault", [
    (LIMITS, TABLE, "the table has retired, which no benchmark records"),
    (LIMITS | {"message_box": 40_000_000}, TABLE, "the table lacks message_box"),
    (LIMITS | {"text_line": 400_000}, TABLE, "the table gives text_line the limit 0.3 M, the benchmark 0.4 M"),
    (dict(reversed(LIMITS.items())), figures.rewrite(TABLE, LIMITS, {}),
     "not in the order of the limits"),
])
def test_a_wrong_table_is_named(limits, table, fault):
    assert any(fault in found for found in figures.faults(table, limits))


def test_measured_values_are_no_fault():
    table = figures.rewrite(TABLE, LIMITS, {})
    assert list(figures.faults(table.replace("184.4 M", "190.0 M").replace("| 660 |", "|  |"), LIMITS)) == []


@pytest.mark.parametrize("table, complaint", [
    ("## Figures\n\nNone yet.\n", "there is no table"),
    (TABLE.replace("| 1024 | 660 |", "| 1024 |"), r"README.md:7: error: a row reads"),
])
def test_a_table_that_cannot_be_read_is_refused(table, complaint):
    with pytest.raises(InputError, match=complaint):
        figures.rewrite(table, LIMITS, {})
