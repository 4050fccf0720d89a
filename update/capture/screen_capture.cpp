// F12: saves the screen as a BMP file in the root of a USB drive.
#include <algorithm>
#include <cstring>

#include "app/dialogs/dialog_look.h"
#include "app/dialogs/message_box.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "engine/hii/hii_strings.h"
#include "gui/compositor.h"
#include "gui/controls/control.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/kit/bitmap.h"
#include "platform/pictures/bmp.h"
#include "resources/strings.h"
#include "update/tool_page.h"

namespace {

// A stick that is pulled loses its file system, though a write to it may first wait for the drive to time out.
bool IsStillPlugged(EFI_HANDLE volume) {
  return std::ranges::count(LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(), volume) != 0;
}

// The tool under the popup may be using gDriveList, so a capture has a list of its own. It follows the sticks that
// come and go while the popup is open.
struct Capture final : CTickClient {
  static constexpr uint32_t kWatchMilliseconds = 500;

  void Tick() override;

  DriveList drives;
  LayoutNode* popup = nullptr;
  std::optional<size_t> choice;
  bool closed = false;
};
Capture* gCapture = nullptr;

void CloseCapturePopup() {
  gCapture->closed = true;
  EndModalDialog();
}

void Capture::Tick() {
  std::vector<EFI_HANDLE> listed;
  for (const Drive& volume : drives.volumes) listed.push_back(volume.handle);
  if (closed || !popup || LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>() == listed) return;
  // The volumes are numbered by their places, so all of them are named again.
  ScanFileSystems(drives);
  if (drives.usb.empty()) return CloseCapturePopup();
  DestroyLayoutWidgets(popup);
  ShowLayoutPage(popup);
}

void OnCaptureDriveChosen(LayoutItem& list, int32_t row) {
  if (row == kListFill) {
    list.data.rows.clear();
    for (const size_t volume : gCapture->drives.usb)
      list.data.rows.push_back(gCapture->drives.volumes[volume].usb_text);
    return;
  }
  if (row >= 0) gCapture->choice = row;
  CloseCapturePopup();
}

enum : StyleId { kFrame = 0xA000, kBackdrop, kBand, kColumn, kPrompt, kSeparator = 0xA006, kDrives, kCancel = 0xA009 };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::CancellablePage).Handler(CloseCapturePopup),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    Grid(kColumn, kFrame),
    Label(kPrompt, kColumn, Str::CaptureSelectDrive),
    Widget(WidgetType::SeparatorLine, kSeparator, kColumn),
    List(kDrives, kColumn, OnCaptureDriveChosen).Kind(LayoutItemKind::FileList),
    Button(kCancel, kFrame, Str::Cancel, CloseCapturePopup),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::TallScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(410)),
    Style(kColumn, Box(dialog_look::kColumnLeft, 239, dialog_look::kColumnWidth, 340)),
    Style(kPrompt, dialog_look::Heading(dialog_look::kColumnWidth)),
    Style(kSeparator, dialog_look::Separator()),
    Style(kDrives, dialog_look::ColumnList(300)),
    Style(kCancel, theme::DialogButton(638, 594)));
// clang-format on

// F12 works over any dialog. While this lives, the capture's own boxes leave that dialog as it is and return to it.
class Interruption {
 public:
  Interruption() { BuildMessageBoxPage(); }
  Interruption(const Interruption&) = delete;
  ~Interruption() {
    FreeLayoutTree(gMessageBoxPage);
    ReturnToMainPage();
    CEventLoop::Instance().WithdrawModalExit();
  }

 private:
  static LayoutItem* FocusedItem() {
    const CControl* control = CControl::Of(CEventLoop::Instance().QueryFocus(FocusQuery::Focused));
    return control && control->GetItem() ? control->GetItem() : gMainPageFocus.get();
  }

  ScopedValue<ItemPtr> focus_{gMainPageFocus, FocusedItem()};
  ScopedValue<NodePtr> page_{gMainPage, gShownPage};
  ScopedValue<NodePtr> message_box_{gMessageBoxPage, nullptr};
  ScopedValue<bool> many_passes_{gModalAbort, false};
};

// The pixels go in as they are, fourth byte included. False without memory.
Buffer EncodeScreenBmp(const Bitmap& screen) {
  Buffer file = AllocateBmp(screen.Width(), screen.Height(), BmpDepth::Bits32);
  for (int32_t row = 0; file && row < screen.Height(); ++row) {
    uint8_t* out = file.data() + sizeof(BMP_HEADER) + row * screen.RowBytes();
    std::memcpy(out, screen.Row(screen.Height() - 1 - row), screen.RowBytes());
  }
  return file;
}

void WriteScreenBmp(const DriveList& drives, size_t usb_drive, ByteSpan picture) {
  EFI_TIME now = {};
  gRT->GetTime(&now, nullptr);
  const std::u16string path = Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", drives.Usb(usb_drive).root, now.Year % 100,
                                     now.Month, now.Day, now.Hour, now.Minute, now.Second);
  const EFI_HANDLE volume = drives.Usb(usb_drive).handle;
  const SaveResult result = !IsStillPlugged(volume) ? SaveResult::NotCreated
                            : picture.empty()       ? SaveResult::NotWritten
                                                    : SaveFileOnDrive(drives, path, picture);
  CEventLoop::Instance().DropTypedKeys();
  if (result == SaveResult::Saved) {
    MessageBoxIdText(Str::CaptureSucceeded, Format(u"%s %s", HiiText(Str::CaptureSavedIn), path));
  } else if (!IsStillPlugged(volume)) {
    MessageBoxByIds(Str::CaptureFailed, Str::CaptureNeedsUsbDrive);
  } else {
    MessageBoxByIds(Str::CaptureFailed,
                    result == SaveResult::NotCreated ? Str::UsbFormatUnsupported : Str::UsbOutOfResources);
  }
}

}  // namespace

void OnScreenCaptureHotKey() {
  const Bitmap* screen = CCompositor::Instance().GetBackBuffer();
  if (gCapture || !screen) return;
  Capture capture;
  const ScopedValue running(gCapture, &capture);
  const Interruption interruption;
  if (!ScanFileSystems(capture.drives) || capture.drives.usb.empty()) {
    MessageBoxByIds(Str::CaptureFailed, Str::CaptureNeedsUsbDrive);
    return;
  }
  const Buffer picture = EncodeScreenBmp(*screen);
  LayoutNode& popup = BuildLayoutTree(kTemplate, kStyles);
  capture.popup = &popup;
  ShowLayoutPage(&popup);
  CEventLoop& loop = CEventLoop::Instance();
  loop.AddTickClient(&capture, Capture::kWatchMilliseconds);
  tool_page::RunUntil(capture.closed);
  loop.RemoveTickClient(&capture);
  capture.popup = nullptr;
  FreeLayoutTree(&popup);
  if (capture.drives.usb.empty()) {
    MessageBoxByIds(Str::CaptureFailed, Str::CaptureNeedsUsbDrive);
    return;
  }
  if (!capture.choice) return;
  // A write to a stick that was just pulled can hold the screen for as long as the drive takes to time out.
  tool_page::PaintPage(gMainPage);
  WriteScreenBmp(capture.drives, *capture.choice, picture);
}
