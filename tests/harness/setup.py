"""Finding one's way through the advanced mode at 1024 x 768."""
from PIL import ImageChops

from harness.vm import TIMEOUT

ACCENT = (0xF2, 0xB7, 0x00)
TAB_BAND = (0x2B, 0x2C, 0x2D)
TABS = ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tools", "Exit"]
TAB_CENTRES = [109, 210, 289, 387, 489, 572, 645, 715]

# Regions, as (left, top, right, bottom).
TAB_BAR = (0, 81, 843, 110)
FORM = (0, 111, 837, 577)
HELP = (44, 590, 837, 688)
HEADER = (44, 119, 824, 155)
BACK_ARROW = (48, 133, 54, 141)
FOCUS_BAR_X = 45
# What changes on its own: the date and the clock, and the readings of the sidebar under their labels.
LIVE = [(20, 40, 180, 80), *((850, top, 1024, top + 22) for top in (168, 214, 260, 358, 404, 502, 548))]


def enter_setup(vm, *board, key="del", **keywords):
    vm.start_with_key(key, *board, **keywords)
    wait_for_advanced_mode(vm)


def wait_for_advanced_mode(vm, timeout=TIMEOUT):
    vm.wait_until(lambda: (screen := vm.screenshot()).size == (1024, 768) and screen.getpixel((4, 95)) == TAB_BAND,
                  "the advanced mode", timeout, pause=0.2)


def focused_row(vm):
    """The region of the row that has the focus, which may be a sub-page's header, or None."""
    screen = vm.screenshot()
    bar = [y for y in range(FORM[1], FORM[3]) if screen.getpixel((FOCUS_BAR_X, y)) == ACCENT]
    if bar:
        return FOCUS_BAR_X + 4, bar[0], 824, bar[-1]
    back_arrow = screen.crop(BACK_ARROW).getdata()
    return HEADER if any(red > 0xA0 and blue < 0x20 for red, _, blue in back_arrow) else None


def select_tab(vm, title, current="Main"):
    """Returns when the page has slid into place; it must have a row that takes the focus."""
    steps = TABS.index(title) - TABS.index(current)
    vm.press(*["right" if steps > 0 else "left"] * abs(steps))
    wait_until_still(vm)


def click_tab(vm, title):
    vm.click(TAB_CENTRES[TABS.index(title)], 95)
    wait_until_still(vm)


def wait_until_still(vm):
    """Waits for two equal pictures of the form with the focus bar in its place."""
    pictures = [None]

    def still():
        pictures.append(vm.screenshot().crop((0, FORM[1], 580, FORM[3])).tobytes())
        return pictures[-1] == pictures[-2] and focused_row(vm)

    return vm.wait_until(still, "the form to come to rest", pause=0.15)


def open_row(vm, prompt):
    """Activates a row that opens a page or changes this one."""
    focus_row(vm, prompt)
    vm.press("enter")
    wait_until_still(vm)


def focus_row(vm, prompt, limit=40):
    """Moves down until the focused row says `prompt`, and returns that row's region."""
    for _ in range(limit):
        row = wait_until_still(vm)
        if vm.find_text(prompt, row):
            return row
        vm.press("down")
    raise AssertionError(f"there is no row {prompt!r} below the focus")


def changed_area(before, after, ignore=()):
    """The box around the pixels in which two pictures of the advanced mode differ, apart from what changes on its own
    and the regions to `ignore`; None when they are alike."""
    difference = ImageChops.difference(before.convert("RGB"), after.convert("RGB"))
    for region in [*LIVE, *ignore]:
        difference.paste((0, 0, 0), region)
    return difference.getbbox()
