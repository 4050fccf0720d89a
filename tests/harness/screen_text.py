"""Reading the screen: the text console exactly, from its copy on the serial port, and graphics by recognition."""
import difflib
import functools
import io
import os
import re
import subprocess

from PIL import Image, ImageChops, ImageFilter

CONSOLE_ROWS, CONSOLE_COLUMNS = 60, 240
ENLARGEMENT = 2


def console_text(serial_output):
    """What a terminal shows after these bytes."""
    cells, row, column = {}, 0, 0
    for match in re.finditer(r"\x1b\[([=?\d;]*)([A-Za-z])|(.)", serial_output.decode("cp437"), re.S):
        parameters, command, character = match.groups()
        if command == "J":
            cells.clear()
        elif command == "H":
            row, column = (int(number or 1) - 1 for number in (parameters + ";").split(";")[:2])
        elif character == "\r":
            column = 0
        elif character == "\n":
            row += 1
        elif character == "\b":
            column -= 1
        elif character:
            cells[row, column] = character
            column += 1
    rows = sorted({row for row, _ in cells})[-CONSOLE_ROWS:]
    return "\n".join("".join(cells.get((y, x), " ") for x in range(CONSOLE_COLUMNS)).rstrip() for y in rows)


def dark_on_white(picture):
    """Whatever stands out from its surroundings, in any colour, as the dark ink that recognition expects."""
    brightness = functools.reduce(ImageChops.lighter, picture.convert("RGB").split())
    surroundings = brightness.reduce(4).filter(ImageFilter.MedianFilter(5)).resize(brightness.size, Image.NEAREST)
    ink = ImageChops.difference(brightness, surroundings)
    ink = ink.resize((ink.width * ENLARGEMENT, ink.height * ENLARGEMENT), Image.BICUBIC)
    return ink.point(lambda level: max(0, 255 - 2 * level))


def recognise(picture):
    """The words of a picture in reading order, each as (text, x, y) of its middle."""
    encoded = io.BytesIO()
    dark_on_white(picture).save(encoded, "PPM")
    return _recognise(encoded.getvalue())


@functools.lru_cache(maxsize=4)
def _recognise(encoded):
    table = subprocess.run(["tesseract", "-", "-", "--psm", "11", "--dpi", "200", "-c", "tessedit_do_invert=0", "tsv"],
                           input=encoded, capture_output=True, check=True, env=os.environ | {"OMP_THREAD_LIMIT": "1"})
    words = []
    for line in table.stdout.decode().splitlines()[1:]:
        *_, left, top, width, height, _, text = line.split("\t")
        if text.strip():
            words.append((text, (int(left) + int(width) // 2) // ENLARGEMENT,
                          (int(top) + int(height) // 2) // ENLARGEMENT))
    return words


def _plain(text):
    """Without what recognition tends to get wrong: case, blanks, punctuation and look-alikes."""
    return re.sub(r"[^a-z0-9]", "", text.lower().replace("|", "l")).translate(str.maketrans("oil", "011"))


def find_text(words, wanted):
    """The place of the run of words that holds `wanted` most closely, or None.

    A long text may be misread in a letter or two, but its digits must be right."""
    target = _plain(wanted)
    numbers = [_plain(number) for number in re.findall(r"\d+", wanted)]
    found = []
    for start, (_, x, y) in enumerate(words):
        run = ""
        for text, last_x, last_y in words[start:start + len(wanted.split()) + 2]:
            run += _plain(text)
            likeness = difflib.SequenceMatcher(None, run, target).ratio()
            if target in run or (len(target) >= 12 and likeness >= 0.92 and all(n in run for n in numbers)):
                found.append((-likeness, (y, x), ((x + last_x) // 2, y) if abs(last_y - y) < 8 else (x, y)))
    return min(found)[-1] if found else None
