#include "refboard/forms/item_forms.h"

#include <gmock/gmock.h>

#include "app/advanced/page_records.h"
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

}  // namespace
