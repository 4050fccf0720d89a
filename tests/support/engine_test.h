// The real driver on the fake firmware, with the reference board's setup data and forms or with a test's own.
//
//   struct Saving : EngineTest {};
//   TEST_F(Saving, KeepsAChoice) {
//     StartBoard();
//     BuildPages();
//     Change(Control(u"Fast Boot"), 1);
//     WriteAllSettings();
//     EXPECT_EQ(StoredSetup().FastBoot, 1);
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/setup_data.h"
#include "platform/uefi/board_setup.h"
#include "refboard/forms/forms_driver.h"
#include "tests/firmware/firmware.h"

class EngineRig {
 public:
  explicit EngineRig(fake::Equipment equipment = {}) : machine(fake::PowerOn(equipment)) {}

  // Publishes the reference board's volume, factory values and forms. Variables that the test has set stay.
  void FitBoard();
  // The same for a description compiled by koru_forms(); `main_driver`, when given, serves its first form set.
  void FitForms(const refboard::CompiledForms& forms, refboard::FormsDriver* main_driver = nullptr);
  void AddSetupData(ByteSpan setup_data);

  // With all consoles present, this also starts the power-on screen and its key timer.
  EFI_STATUS RunDriverEntry();
  // FitBoard or FitForms, then a driver entry that must succeed.
  void StartBoard();
  void StartWithForms(const refboard::CompiledForms& forms, refboard::FormsDriver* main_driver = nullptr);

  // What the engine does between the driver entry and the first page of setup, without any interface or password.
  void BuildPages();

  // All three end the test when there is no such thing. A question is looked for in the first form set that has it.
  static PAGE_INFO& Page(EFI_FORM_ID form, const EFI_GUID& form_set = kMainFormSetGuid);
  static CONTROL_INFO& Control(EFI_QUESTION_ID question);
  static CONTROL_INFO& Control(std::u16string_view prompt);

  static uint64_t Value(const CONTROL_INFO& control);
  // As the user would: with the callback of an interactive question.
  static EFI_STATUS Change(const CONTROL_INFO& control, uint64_t value);

  static BOARD_SETUP CachedSetup();
  BOARD_SETUP StoredSetup() const;
  void StoreSetup(const BOARD_SETUP& setup);

  fake::Machine& machine;
};

struct EngineTest : testing::Test, EngineRig {
  using EngineRig::EngineRig;
};
