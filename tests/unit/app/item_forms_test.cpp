#include "refboard/forms/item_forms.h"

#include <gmock/gmock.h>

#include "app/advanced/page_records.h"
#include "app/binding/item_values.h"
#include "app/layout/string_printf.h"
#include "engine/engine_state.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/strings.h"
#include "resources/strings.h"
#include "tests/support/engine_test.h"

namespace {

using testing::ElementsAre;

struct ItemForms : EngineTest {
  ItemForms() {
    StartWithForms(item_forms::Forms());
    BuildPages();
  }
};

TEST_F(ItemForms, AOneOfThatMatchesNoOptionTakesItsDefaultOrElseItsSmallestOption) {
  const struct {
    const char16_t* prompt;
    uint64_t shown;  // the option's place in the list
    uint64_t repaired;
  } kCases[] = {
      {u"Preferred", 1, 9},  // the default, though 3 is smaller
      {u"Bare", 1, 3},       // no default: the smallest, not the first
      {u"Wide", 1, 0x209},   // both bytes of a wider question
  };
  for (const auto& [prompt, shown, repaired] : kCases) {
    SCOPED_TRACE(Narrow(prompt));
    CONTROL_INFO& control = Control(prompt);
    const uint64_t stray = 0x5555;
    CacheWriteValue(control.VariableId, GetIfrVarOffset(control), GetIfrQuestionWidth(control.IfrOp), &stray);
    LayoutItem value;
    value.origin = LayoutItemOrigin::Engine;
    value.kind = LayoutItemKind::Value;
    value.control = &control;
    EXPECT_EQ(ReadItemValue(value).Number(), shown);
    EXPECT_EQ(Value(control), repaired);
  }
}

TEST_F(ItemForms, TheTabsAreTopPagesAndTheChildrenOfTheGroupListedBeforeThem) {
  std::vector<EFI_FORM_ID> tabs;
  for (const auto& page : gPages) {
    if (HasMenuTab(*page)) tabs.push_back(page->FormId);
  }
  EXPECT_THAT(tabs, ElementsAre(21, 23, 1));
}

TEST_F(ItemForms, AFormattedTextReachesEveryLanguageOrTheDatabaseSaysWhyNot) {
  EXPECT_EQ(HiiSetStringPrintf(kOwnHiiHandle, Str::Ok, u"%d%%", 50), EFI_SUCCESS);
  for (const std::string language : {"en-US", "de-DE", "ja-JP"}) {
    EXPECT_EQ(machine.hii.String(gEngineHiiHandle, Str::Ok, language), u"50%") << language;
  }
  EXPECT_EQ(HiiSetStringPrintf(nullptr, Str::Ok, u"%d", 1), EFI_INVALID_PARAMETER);
}

}  // namespace
