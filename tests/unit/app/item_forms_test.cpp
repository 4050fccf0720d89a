#include "refboard/forms/item_forms.h"

#include <gmock/gmock.h>

#include "app/advanced/page_records.h"
#include "app/layout/string_printf.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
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
