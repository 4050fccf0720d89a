"""The README's table "Figures": a row for each figure that the benchmarks record, with the limit that their tests
keep and the value of the last run. The names and limits come from tests/bench/limits.py, what each figure counts is
written in the README itself, and the measured column comes from build/bench.json."""
import json
import re
import runpy

from koru.command import ROOT, InputError

README = ROOT / "README.md"
RESULTS = ROOT / "build/bench.json"
LIMITS = ROOT / "tests/bench/limits.py"

HEADER = "| figure | what is counted | limit | measured |"
RULE = "|---|---|---|---|"
NAME = re.compile(r"`(\w+)`$")
# A limit this large counts instructions, which read best in millions.
INSTRUCTIONS = 100_000


def read_limits(path=LIMITS):
    return runpy.run_path(str(path))["LIMITS"]


def read_results(path=RESULTS):
    """Each figure's value in the last run; a figure that the run left out has none."""
    return {name: figure["value"] for name, figure in json.loads(path.read_text()).items()}


def shown_limit(limit):
    return f"{limit / 1e6:g} M" if limit >= INSTRUCTIONS else f"{limit:g}"


def shown_value(value, limit):
    """In the unit of its limit, with two decimals below ten and one above."""
    number = value / 1e6 if limit >= INSTRUCTIONS else value
    return f"{number:.{2 if number < 10 else 1}f}" + (" M" if limit >= INSTRUCTIONS else "")


def find_table(lines, where):
    """The indices of the header and of the line after the last row."""
    if HEADER not in lines:
        raise InputError(where, f'there is no table that starts "{HEADER}"')
    start = lines.index(HEADER)
    if lines[start + 1:start + 2] != [RULE]:
        raise InputError(f"{where}:{start + 2}", f'the table needs the line "{RULE}" under its header')
    end = start + 2
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    return start, end


def read_rows(lines, start, end, where):
    """The README's rows by name, as (what is counted, limit, measured)."""
    rows = {}
    for number in range(start + 2, end):
        cells = [cell.strip() for cell in lines[number].strip().strip("|").split("|")]
        name = NAME.match(cells[0])
        if len(cells) != 4 or not name:
            raise InputError(f"{where}:{number + 1}", "a row reads | `name` | what is counted | limit | measured |")
        rows[name[1]] = tuple(cells[1:])
    return rows


def rewrite(text, limits, results, where="README.md"):
    """The text with the table made from the limits and the results, in the order of the limits. A row keeps what it
    counts, and its measured value when the results lack the figure; a figure without a limit loses its row."""
    lines = text.split("\n")
    start, end = find_table(lines, where)
    rows = read_rows(lines, start, end, where)
    table = [HEADER, RULE]
    for name, limit in limits.items():
        counted, _, measured = rows.get(name, ("", "", ""))
        if name in results:
            measured = shown_value(results[name], limit)
        table.append(f"| `{name}` | {counted} | {shown_limit(limit)} | {measured} |")
    return "\n".join([*lines[:start], *table, *lines[end:]])


def faults(text, limits, where="README.md"):
    """What the table gets wrong, its measured values aside, which differ with every build and machine."""
    lines = text.split("\n")
    start, end = find_table(lines, where)
    rows = read_rows(lines, start, end, where)
    for name in sorted(rows.keys() - limits.keys()):
        yield f"{where}: error: the table has {name}, which no benchmark records"
    for name, limit in limits.items():
        if name not in rows:
            yield f"{where}: error: the table lacks {name}"
            continue
        counted, written, _ = rows[name]
        if not counted:
            yield f"{where}: error: the table does not say what {name} counts"
        if written != (kept := shown_limit(limit)):
            yield f"{where}: error: the table gives {name} the limit {written}, the benchmark {kept}"
    if list(rows) != [name for name in limits if name in rows]:
        yield f"{where}: error: the table's rows are not in the order of the limits; tools/figures puts them so"
