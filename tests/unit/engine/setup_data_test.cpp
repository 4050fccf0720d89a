/*
 * Covers finding and indexing the binary setup data, the page and control lookups built on it, and
 * the page history. Parser tests work on a private copy of the sample forms' data and follow its
 * offsets to the field they want to check or damage. Controls need more than an index: the forms
 * must be started and BuildPages called before a page hands any out. The index is shared engine
 * state, so a refused load must leave the earlier one in place.
 */
#include "engine/setup_data.h"

#include <gmock/gmock.h>

#include "engine/page_history.h"
#include "platform/base/byte_reader.h"
#include "refboard/forms/small_forms.h"
#include "tests/support/engine_test.h"

namespace {

using testing::ElementsAre;

// Byte positions of header fields, each holding a 32-bit offset from the start of the data.
constexpr size_t kPageListField = 44, kControlDataField = 48, kVariableListField = 52;
constexpr uint32_t kTop = 1, kMiddle = 2, kBottom = 3;

struct SetupData : EngineTest {
  uint32_t Offset(size_t position) const { return *ReadAt<uint32_t>(data, position); }
  // Four bytes precede the array of record offsets in the page list. For page 2 the entry is
  // therefore at list + 4 + 8 = list + 12, and it is followed once more to reach the record.
  uint32_t PageRecord(size_t index) const { return Offset(Offset(kPageListField) + 4 + 4 * index); }

  fake::Bytes data{small_forms::Forms().SetupData.begin(), small_forms::Forms().SetupData.end()};
};

TEST_F(SetupData, IsFoundBehindOtherSectionsOfItsType) {
  machine.MainVolume().AddSection(fake::kImageFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID, fake::Bytes(3));
  machine.MainVolume().AddSection(fake::kImageFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID, fake::Bytes(200));
  EXPECT_EQ(LoadSetupData(gImageHandle), EFI_NOT_FOUND);
  AddSetupData(data);
  ASSERT_EQ(LoadSetupData(gImageHandle), EFI_SUCCESS);

  EXPECT_EQ(GetVariableCount(), 55u);
  EXPECT_EQ(GetPageInfo(kBottom)->ParentPageIndex, kMiddle);
  EXPECT_TRUE(IsModalPage(kBottom) && !IsModalPage(kMiddle) && !IsModalPage(4));
  const ControlTemplate& count = gSetupData.Pages[kTop].Controls[1];
  EXPECT_THAT(count.Control.OptimalDefault, ElementsAre(0x34, 0x12));
  EXPECT_THAT(count.Control.FailsafeDefault, ElementsAre(7, 0));
  // ConditionOffset and IfrOffset count from the end of the package list header, so the header is
  // cut off before they are used as indexes.
  const ByteSpan package = small_forms::Forms().PackageLists[0].subspan(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  EXPECT_THAT((std::array{package[*count.ConditionOffset], package[*count.IfrOffset]}), ElementsAre(0x19, 0x07));
}

TEST_F(SetupData, AnImageThatCameFromADriveHasNone) {
  const EFI_HANDLE drive = machine.protocols.AddDevice(fake::DevicePath().PciRoot());
  EXPECT_EQ(LoadSetupData(machine.images.Adopt(drive, fake::DevicePath().File(u"\\setup.efi"))), EFI_UNSUPPORTED);
}

TEST_F(SetupData, DamageIsRefusedAndChangesNothing) {
  // Indexing the intact data first gives the final check something to find: its four pages must
  // survive all the refusals.
  ASSERT_EQ(IndexSetupData(data), EFI_SUCCESS);
  const size_t variables = Offset(kVariableListField);
  // Each value replaces 16 bits. Two bytes into a little-endian 32-bit field that is the upper
  // half, so 0x7FFF turns the count 55 (0x37) into 0x7FFF0037. Indexes start at 0, which makes 55
  // the first invalid variable and 4 the first invalid page. Giving kTop the parent kBottom closes
  // the loop 1, 3, 2, 1.
  const struct {
    const char* what;
    size_t position;
    uint16_t value;
  } cases[] = {
      {"a table beyond the end", kPageListField + 2, 0xFFFF},
      {"more variables than there is room for", variables + 2, 0x7FFF},
      {"no variables", variables, 0},
      {"a name without an end", variables + Offset(variables + 4) + 94, 'x'},
      {"a page id that does not exist", PageRecord(kTop) + 8, 2},
      {"a parent that does not exist", PageRecord(kTop) + 18, 4},
      {"a page that is its own grandchild", PageRecord(kTop) + 18, kBottom},
      {"a control beyond the end", PageRecord(kTop) + 34, 0xFFFF},
      {"a variable that does not exist", Offset(kControlDataField) + 8, 55},
      {"a target that does not exist", Offset(kControlDataField) + 24, 4},
      {"defaults beyond the end", Offset(kControlDataField) + 56, 0xFFFF},
  };
  for (const auto& [what, position, value] : cases) {
    // A fresh copy for each case keeps the damage from adding up, so a refusal can only come from
    // the case named in the message.
    fake::Bytes damaged = data;
    WriteAt(damaged, position, value);
    EXPECT_EQ(IndexSetupData(damaged), EFI_VOLUME_CORRUPTED) << what;
  }
  EXPECT_EQ(IndexSetupData(ByteSpan(data).first(data.size() - 8)), EFI_VOLUME_CORRUPTED);
  EXPECT_EQ(GetPageCount(), 4u);
}

TEST_F(SetupData, APageHasControlsOnlyWhileItsFormSetIsBound) {
  StartWithForms(small_forms::Forms());
  EXPECT_EQ(GetPageControl(kTop, 0), nullptr);
  BuildPages();
  EXPECT_EQ(GetPageControl(kTop, 0)->TargetPageIndex, kMiddle);
  EXPECT_EQ(GetPageControl(kTop, GetPageControlCount(kTop)), nullptr);
  EXPECT_EQ(Control(u"Switch").Type, ControlType::Checkbox);
  EXPECT_EQ(Control(u"Marked").Type, ControlType::MarkedCheckbox);
}

TEST_F(SetupData, TheExportedVariableListHasTheStoredForm) {
  IndexSetupData(data);
  const fake::Bytes list = ExportVariableList();
  EXPECT_TRUE(std::ranges::equal(list, ByteSpan(data).subspan(Offset(kVariableListField), list.size())));
}

TEST_F(SetupData, TheHistoryLeadsBackTheWayThatWasTaken) {
  StartWithForms(small_forms::Forms());
  BuildPages();
  // EFI_NOT_FOUND is no failure here: it says that the target was not yet in the history, and the
  // step is recorded all the same, as the lookups below show.
  EXPECT_EQ(AddPageToHistory(0, kTop), EFI_NOT_FOUND);
  EXPECT_EQ(AddPageToHistory(kTop, kBottom), EFI_NOT_FOUND);
  EXPECT_EQ(AddPageToHistory(kBottom, kMiddle), EFI_NOT_FOUND);
  EXPECT_EQ(AddPageToHistory(kMiddle, kMiddle), EFI_SUCCESS);
  EXPECT_EQ(AddPageToHistory(kMiddle, 9), EFI_ABORTED);
  // The setup data has kMiddle as the parent of kBottom, but this visit reached kMiddle from
  // kBottom, and the way taken is what counts.
  EXPECT_EQ(FindParentPageInHistory(kMiddle)->PageIndex, kBottom);
  EXPECT_EQ(FindParentPageInHistory(kMiddle)->Position, 2u);
  EXPECT_FALSE(FindParentPageInHistory(kTop));

  // Going to kBottom retraces the last step, so the record of how kMiddle was reached is dropped.
  EXPECT_EQ(AddPageToHistory(kMiddle, kBottom), EFI_SUCCESS);
  EXPECT_FALSE(FindParentPageInHistory(kMiddle));
  EXPECT_EQ(AddPageToHistory(kBottom, kTop), EFI_NOT_FOUND);
  EXPECT_EQ(GetPageHistoryLength(), 1u);
}

}  // namespace
