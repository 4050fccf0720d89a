// Turns a driver's form set into the records that the setup data has for the board's own pages.
#pragma once

#include <optional>
#include <vector>

#include "engine/forms/var_stores.h"
#include "engine/setup_data.h"

struct ParsedForm {
  PAGE_INFO page;  // without page index, parent and controls
  std::vector<CONTROL_INFO> controls;
  std::optional<size_t> parent;  // a position among the form set's forms
};

struct ParsedFormSet {
  // EFI_ABORTED for a class that setup does not show; a driver-health form set has its forms all the same.
  EFI_STATUS status = EFI_SUCCESS;
  std::vector<ParsedForm> forms;

  // The position of the form that a reference in the form at `from` leads to, when it is one of these.
  std::optional<size_t> LookupFormPage(IfrOp reference, size_t from) const;
};

// Adds the form set's variables and page id to the live tables; placing the pages is left to the caller.
ParsedFormSet ParseFormSet(FORM_SET_ITEM& item);
