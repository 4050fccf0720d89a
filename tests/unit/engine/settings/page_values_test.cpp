#include <gmock/gmock.h>

#include "engine/settings/save.h"
#include "tests/support/forms_rig.h"

namespace {

using namespace ifr;

struct PageValues : testing::Test, FormsRig {};

// A form's apply or submit saves what lies under it; a link back up to the form above takes that form along nowhere.
TEST_F(PageValues, AFormIsSavedWithoutTheFormAboveItThatItLinksBackTo) {
  driver.Publish(ScriptedFormDriver::WithStore({
      Form(1, {Numeric({1, 0}), Ref(10, 2)}),
      Form(2, {Numeric({2, 1}), Ref(11, 1), Ref(12, 3)}),
      Form(3, {Numeric({3, 2})}),
  }));
  EnterSetup();
  ASSERT_EQ(Page(2).ParentPageIndex, Page(1).PageIndex);
  for (uint16_t id = 1; id <= 3; ++id) SetValue(id, id);

  EXPECT_EQ(SavePageValues(Page(2).PageIndex), EFI_SUCCESS);
  EXPECT_THAT(Code(&driver.store[0], &driver.store[3]), testing::ElementsAre(0, 2, 3));
  SetValue(2, 7);
  SetValue(3, 7);
  EXPECT_EQ(DiscardPageValues(Page(2).PageIndex), EFI_SUCCESS);
  EXPECT_THAT((std::array{Value(1), Value(2), Value(3)}), testing::ElementsAre(1, 2, 3));
}

}  // namespace
