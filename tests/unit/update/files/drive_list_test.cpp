#include "update/files/drive_list.h"

#include <gmock/gmock.h>

#include "platform/base/format.h"
#include "tests/firmware/firmware.h"
#include "update/files/file_browser.h"

namespace {

using namespace fake;
using testing::ElementsAre;

struct Drives : testing::Test {
  Machine& machine = PowerOn();
  const DevicePath controller = DevicePath().PciRoot().Pci(1, 0);
};

TEST_F(Drives, AreNamedSizedAndSortedIntoUsbAndOthers) {
  EXPECT_EQ(EnumerateDrives(), EFI_UNSUPPORTED);
  machine.AddDrive(controller.Sata(0));
  machine.AddDrive(controller.Usb(1).Usb(2)).capacity = (3 << 20) - 1;
  machine.AddDrive(controller.Usb(2).Node(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, Bytes(20)));
  machine.AddDrive(controller.Usb(3), u"A label that is too long");
  ASSERT_EQ(EnumerateDrives(), EFI_SUCCESS);
  ASSERT_THAT(gDriveList.usb, ElementsAre(1, 3));
  EXPECT_EQ(gDriveList.volumes[0].text, u"fs0:\\ [64 MB]");
  EXPECT_EQ(gDriveList.Usb(0).usb_text, u"fs1:\\ [USB 2 MB]");
  EXPECT_EQ(gDriveList.Usb(1).usb_text, u"fs3:\\");

  EXPECT_EQ(GetDriveIndexFromPath(u"fs12:\\A.CAP"), 12u);
  EXPECT_EQ(GetDriveIndexFromPath(u"fs99999999999999999999:\\"), UINT64_MAX);
  for (const auto* path : {u"fs4:\\", u"fs0:", u"\\"})
    EXPECT_FALSE(OpenFileOnDrive(gDriveList, path, EFI_FILE_MODE_READ));
}

TEST_F(Drives, BrowsingFiltersNamesAndReachesEveryRow) {
  FileSystem& stick = machine.AddUsbStick();
  const std::u16string deep(200, u'd');
  for (const auto* name : {u"BIOS.BIN", u"X.CAP.OLD", u"bios.cap", u"y.Cap"})
    stick.Write(u"\\" + deep + u"\\" + name, Bytes(5));
  stick.MakeDirectory(u"\\" + deep + u"\\" + deep);
  for (int number = 0; number < 300; ++number) stick.Write(Format(u"\\%03d.CAP", number), {});
  EnumerateDrives();
  FileBrowser browser(u".cap", u".CAP");
  browser.Start(u"fs0:\\");
  EXPECT_EQ(browser.Choose(299).path, u"fs0:\\299.CAP");
  EXPECT_EQ(browser.Choose(301).kind, FileBrowser::Choice::Failed);
  ASSERT_EQ(browser.Choose(300).kind, FileBrowser::Choice::Moved);

  std::vector<std::u16string> rows = browser.Rows();
  for (std::u16string& row : rows) row.erase(0, row.find(u':') + 3);
  EXPECT_THAT(rows, ElementsAre(u"          <DIR>        ..", u"              5        bios.cap",
                                u"          <DIR>        " + deep, u"              5        X.CAP.OLD"));
  EXPECT_EQ(browser.Choose(2).kind, FileBrowser::Choice::Failed);
  EXPECT_EQ(browser.Folder(), u"fs0:\\" + deep + u"\\");
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

TEST_F(Drives, SavingReplacesAFileWholeOrNotAtAll) {
  FileSystem& stick = machine.AddUsbStick();
  stick.capacity = 1000;
  stick.Write(u"\\A", Bytes(400, 1)).MakeDirectory(u"\\FOLDER");
  EnumerateDrives();
  EXPECT_EQ(SaveFileOnDrive(gDriveList, u"fs0:\\A", Bytes(1001)), SaveResult::NotWritten);
  EXPECT_EQ(SaveFileOnDrive(gDriveList, u"fs0:\\B", Bytes(1001)), SaveResult::NotWritten);
  EXPECT_EQ(SaveFileOnDrive(gDriveList, u"fs0:\\FOLDER", Bytes(1)), SaveResult::NotCreated);
  stick.media.ReadOnly = true;
  EXPECT_EQ(SaveFileOnDrive(gDriveList, u"fs0:\\A", Bytes(1)), SaveResult::NotCreated);
  EXPECT_EQ(stick.Read(u"\\A"), Bytes(400, 1));

  stick.media.ReadOnly = false;
  EXPECT_EQ(SaveFileOnDrive(gDriveList, u"fs0:\\A", Bytes(3, 2)), SaveResult::Saved);
  EXPECT_EQ(stick.Read(u"\\A"), Bytes(3, 2));
  EXPECT_THAT(stick.Files(), ElementsAre(u"\\A"));
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

}  // namespace
