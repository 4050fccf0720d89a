// Gives every question of a form set an engine variable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/forms/form_package.h"
#include "engine/setup_data.h"

// Holds the values of one form set's questions that have no store, in a variable that only the cache knows.
// It outlives the package, so that these questions keep their values when the form set is parsed again.
class CacheOnlyStore {
 public:
  // Moves the question there and returns the variable's id.
  uint32_t Place(FormPackage& package, IfrOp question);
  // Leaves the variable to the next form set that needs one.
  void Release();

 private:
  struct Cell {
    EFI_QUESTION_ID question_id;
    uint16_t width;
    uint16_t offset;
  };

  std::optional<uint32_t> variable_id_;
  std::vector<Cell> cells_;
};

// One form set of the HII database.
struct FORM_SET_ITEM {
  EFI_HII_HANDLE Handle = nullptr;
  std::shared_ptr<FormPackage> Package;  // null while its pages are removed
  bool Parsed = false;
  bool Counted = false;  // in DynamicPageCount
  // Of the driver that published it, kept because a removed package list no longer leads to its driver.
  std::vector<uint8_t> DevicePath;
  CacheOnlyStore CacheOnly;
};

// The variable stores that a form set has declared so far.
class VarStoreMap {
 public:
  // Store id 0 stands for the form set's variable "Setup", which is added when there is none.
  explicit VarStoreMap(FORM_SET_ITEM& item);

  // Passes over a store that is cut short or whose name does not fit.
  void AddVarStore(IfrOp op);
  uint32_t MapQuestionVariable(IfrOp question);

 private:
  struct Store {
    EFI_VARSTORE_ID id;
    // None where each question names a variable of its own; these are made after the model.
    std::optional<uint32_t> variable_id;
    VARIABLE_INFO model;
  };

  std::optional<uint32_t> NamedVariable(const Store& store, IfrOp question);

  FORM_SET_ITEM& item_;
  std::vector<Store> stores_;
};

// For a form set that is not parsed: gives its handle to the variables that it declares and that have none.
void BindDeclaredVariables(const FORM_SET_ITEM& item);
