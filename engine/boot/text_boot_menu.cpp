// The plain boot menu of a board that has put no handler on HOOK_SHOW_BBS_POPUP.
#include <algorithm>

#include "engine/boot/boot_menu.h"
#include "engine/hooks.h"
#include "engine/text_ui.h"
#include "platform/uefi/console.h"

namespace {

constexpr size_t kFrameColumn = 17;
constexpr size_t kFrameWidth = 35;
constexpr size_t kFrameRight = kFrameColumn + kFrameWidth - 1;
// The rows that a frame adds above and below what it holds.
constexpr size_t kFrameRows = 2;
constexpr size_t kTitleColumn = 30;
constexpr size_t kTitleRow = 8;
constexpr size_t kNameColumn = 20;
constexpr size_t kFirstRow = 10;
constexpr size_t kMaxVisibleRows = 8;
constexpr size_t kBlankWidth = 43;
constexpr size_t kLongestName = 28;
constexpr std::u16string_view kEllipsis = u"...";

void ShortenBootNowNames() {
  for (BOOT_NOW_ENTRY& entry : gBootNowList) {
    if (entry.Name.size() > kLongestName)
      entry.Name.replace(kLongestName - kEllipsis.size(), entry.Name.npos, kEllipsis);
  }
}

void DrawSymbol(char16_t symbol, size_t column, size_t row) {
  if (row < gScreenRows) DrawChar(symbol, row * gScreenColumns + column);
}

class TextBootMenu {
 public:
  std::optional<uint16_t> Current() const {
    return current_ < count_ ? std::optional<uint16_t>(current_) : std::nullopt;
  }

  void MoveUp() {
    if (current_ > 0) --current_;
    top_ = std::min(top_, current_);
  }

  void MoveDown() {
    if (current_ + 1 < count_) ++current_;
    if (current_ > top_ && current_ - top_ >= rows_) ++top_;
  }

  void Draw() const {
    DrawString(kTitleColumn, kTitleRow, u"BBS MENU", kWhiteOnBlack);
    for (size_t row = 0; row < rows_; ++row) {
      const size_t entry = top_ + row;
      DrawString(kNameColumn, kFirstRow + row, std::u16string(kBlankWidth, u' '), kKeepAttribute);
      DrawString(kNameColumn, kFirstRow + row, gBootNowList[entry].Name,
                 entry == current_ ? kWhiteOnBlack : kLightGreyOnBlack);
    }
    DrawFrames();
    DrawBootMenuArrows();
    MarkScreenDirty();
    FlushScreenLines();
  }

 private:
  void DrawFrames() const {
    DrawBoxFrame(kFrameColumn, kTitleRow - 1, kFrameWidth, 1 + kFrameRows);
    DrawBoxFrame(kFrameColumn, kFirstRow - 1, kFrameWidth, rows_ + kFrameRows);
    DrawSymbol(u'\u251C', kFrameColumn, kFirstRow - 1);
    DrawSymbol(u'\u2524', kFrameRight, kFirstRow - 1);
  }

  void DrawBootMenuArrows() const {
    if (top_ > 0) DrawSymbol(u'\u25B2', kFrameRight - 1, kFirstRow);
    if (top_ + rows_ < count_) DrawSymbol(u'\u25BC', kFrameRight - 1, kFirstRow + rows_ - 1);
  }

  const size_t count_ = gBootNowList.size();
  const size_t rows_ = std::min(count_, kMaxVisibleRows);
  size_t top_ = 0;
  size_t current_ = 0;
};

// A keyboard that cannot be waited for counts as Esc, so that the machine still boots.
EFI_INPUT_KEY WaitForKey() {
  EFI_INPUT_KEY key{};
  size_t index = 0;
  while (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) {
    if (EFI_ERROR(gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index))) return {SCAN_ESC, 0};
  }
  return key;
}

}  // namespace

void ShowTextBootMenu() {
  gBootNowChoice.reset();
  if (!gST->ConOut || !gST->ConIn) return;
  SetTextModeForScreen();
  ClearGraphicsScreen();
  ClearTextScreen();
  ShortenBootNowNames();

  TextBootMenu menu;
  menu.Draw();
  gST->ConOut->SetCursorPosition(gST->ConOut, kNameColumn, kFirstRow);
  for (EFI_INPUT_KEY stale; !EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &stale));) continue;

  for (;; menu.Draw()) {
    const EFI_INPUT_KEY key = WaitForKey();
    if (key.ScanCode == SCAN_ESC) return CallHook(HOOK_BEFORE_BOOT);
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) break;
    if (key.ScanCode == SCAN_UP) menu.MoveUp();
    if (key.ScanCode == SCAN_DOWN) menu.MoveDown();
  }
  gBootNowChoice = menu.Current();
}
