// A reference to another page. It reports that page as a PageJump.
#pragma once

#include "text/controls/page_control.h"

struct TextSubmenu;
extern TextControlTable<TextSubmenu> TextSubmenuMethods;

struct TextSubmenu : TextControlClass<TextSubmenu, TextPageControl, TextSubmenuMethods> {};
