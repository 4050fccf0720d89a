// The pages of the setup data, bound to the packages that the board's drivers really published.
#pragma once

#include <span>

#include "engine/forms/page_table.h"

// Makes gPages the root page and the static pages. A form set that no longer fits its compiled pages is parsed in
// their place; a page without a form set stays an empty slot.
void BindStaticPages(std::span<FORM_SET_ITEM> items, PageTable& table);
