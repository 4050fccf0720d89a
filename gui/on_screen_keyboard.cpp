#include "gui/on_screen_keyboard.h"

#include "gui/controls/keyboard_canvas.h"
#include "gui/root_widget.h"
#include "gui/screen.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"

namespace {

// One side of a Blt: a rectangle of the screen, and where it lies in the keyboard driver's buffer.
struct Transfer {
  size_t screen_x;
  size_t screen_y;
  size_t width;
  size_t height;
  uint8_t* first_pixel;
  size_t row_bytes;
};

ON_SCREEN_KEYBOARD_PROTOCOL* gKeyboard = nullptr;
EFI_GRAPHICS_OUTPUT_PROTOCOL gRedirectedOutput;
VENDOR_MOUSE_PROTOCOL* gMouse = nullptr;
VENDOR_MOUSE_PROTOCOL gFilteredPointer;
WeakView gCanvasView;

// The keyboard's picture, and what of its drawing the canvas does not show yet.
Bitmap gPicture;
enum class Pending { Nothing, Picture, Hiding } gPending = Pending::Nothing;

// A keyboard that has changed its size starts on an empty picture.
bool FitPictureToKeyboard() {
  const Rect keys = GetKeyboardBounds(*gKeyboard);
  if (gPicture.Width() == keys.Width() && gPicture.Height() == keys.Height()) return !gPicture.IsEmpty();
  return gPicture.Allocate(keys.Width(), keys.Height());
}

void PresentPending() {
  CKeyboardCanvas* canvas = GetKeyboardCanvas();
  if (!canvas || gPending == Pending::Nothing) return;
  ScopedTpl no_drawing(TPL_NOTIFY);
  const bool visible = std::exchange(gPending, Pending::Nothing) == Pending::Picture;
  if (gCanvasView->IsVisible() != visible) gCanvasView->SetVisible(visible);
  if (visible) canvas->Refresh(ElementBytes(gPicture.Pixels()));
}

// Calls `copy(pixel of the picture, pixel of the buffer, bytes)` for each row that lies on the keyboard.
template <typename Copy>
void ForEachRowOnKeyboard(const Transfer& transfer, Copy copy) {
  const auto bounded = [](size_t value) { return static_cast<int32_t>(std::min<size_t>(value, INT32_MAX / 2)); };
  const Rect keys = GetKeyboardBounds(*gKeyboard);
  const Rect asked = Rect::FromSize(bounded(transfer.screen_x), bounded(transfer.screen_y), bounded(transfer.width),
                                    bounded(transfer.height));
  const Rect area = asked.Intersection(gPicture.Bounds().Moved(keys.left, keys.top));
  if (area.IsEmpty()) return;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    uint8_t* row = transfer.first_pixel + (y - asked.top) * transfer.row_bytes;
    copy(reinterpret_cast<uint8_t*>(gPicture.Row(y - keys.top) + (area.left - keys.left)),
         row + (area.left - asked.left) * sizeof(Pixel), area.Width() * sizeof(Pixel));
  }
}

void OskReadCanvas(const Transfer& transfer) {
  ForEachRowOnKeyboard(transfer, [](uint8_t* picture, uint8_t* buffer, size_t n) { std::copy_n(picture, n, buffer); });
}

void OskWriteCanvas(const Transfer& transfer) {
  if (!FitPictureToKeyboard()) return;
  ForEachRowOnKeyboard(transfer, [](uint8_t* picture, uint8_t* buffer, size_t n) { std::copy_n(buffer, n, picture); });
  gPending = Pending::Picture;
}

EFI_STATUS OskBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                  EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x, size_t source_y, size_t destination_x,
                  size_t destination_y, size_t width, size_t height, size_t delta) {
  if (!GetKeyboardCanvas()) return EFI_NOT_FOUND;
  const size_t row_bytes = delta != 0 ? delta : width * sizeof(*buffer);
  const auto at = [&](size_t x, size_t y) { return reinterpret_cast<uint8_t*>(buffer + x) + y * row_bytes; };

  if (operation == EfiBltVideoToBltBuffer && buffer) {
    OskReadCanvas({source_x, source_y, width, height, at(destination_x, destination_y), row_bytes});
  } else if (operation == EfiBltBufferToVideo && buffer) {
    OskWriteCanvas({destination_x, destination_y, width, height, at(source_x, source_y), row_bytes});
  } else if (operation == EfiBltBufferToVideo) {
    gPending = Pending::Hiding;
  }
  // A notify function may have interrupted the toolkit anywhere.
  if (CurrentTpl() == TPL_APPLICATION) PresentPending();
  return EFI_SUCCESS;
}

EFI_STATUS OskQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* size,
                        EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** information) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = CScreen::Instance().GetOutput();
  return output->QueryMode(output, mode, size, information);
}

EFI_STATUS OskSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = CScreen::Instance().GetOutput();
  return output->SetMode(output, mode);
}

// The keyboard's outermost pixels do not count.
bool KeyboardTakesPointerAt(int64_t x, int64_t y) {
  if (!IsOnScreenKeyboardShown() || IsOnScreenKeyboardPressed()) return false;
  const Rect keys = GetKeyboardBounds(*gKeyboard);
  return x > keys.left && x < keys.right && y > keys.top && y < keys.bottom;
}

EFI_STATUS OskFilteredGetPosition(VENDOR_MOUSE_PROTOCOL*, uint32_t* x, uint32_t* y, uint32_t* z) {
  if (!gKeyboard) return EFI_SUCCESS;
  if (!gKeyboard->Shown || !gMouse) return EFI_UNSUPPORTED;
  if (!EFI_ERROR(gMouse->GetPosition(gMouse, x, y, z)) && KeyboardTakesPointerAt(*x, *y)) return EFI_SUCCESS;
  *x = *y = *z = 0;
  return EFI_NOT_READY;
}

EFI_STATUS OskFilteredGetButtons(VENDOR_MOUSE_PROTOCOL* filtered, uint32_t* code) {
  if (!gKeyboard) return EFI_SUCCESS;
  uint32_t x = 0, y = 0, z = 0;
  const EFI_STATUS status = OskFilteredGetPosition(filtered, &x, &y, &z);
  if (!EFI_ERROR(status)) return gMouse->GetButtons(gMouse, code);
  *code = MOUSE_BUTTON_NONE;
  return status;
}

EFI_STATUS ConnectKeyboard() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = CScreen::Instance().GetOutput();
  gKeyboard = output ? LocateProtocol<ON_SCREEN_KEYBOARD_PROTOCOL>() : nullptr;
  if (!gKeyboard) return EFI_NOT_FOUND;

  gRedirectedOutput = {OskQueryMode, OskSetMode, OskBlt, output->Mode};
  gMouse = LocateProtocol<VENDOR_MOUSE_PROTOCOL>();
  gFilteredPointer = gMouse ? *gMouse : VENDOR_MOUSE_PROTOCOL{};
  gFilteredPointer.GetPosition = OskFilteredGetPosition;
  gFilteredPointer.GetButtons = OskFilteredGetButtons;

  gKeyboard->SetPointer(gKeyboard, &gFilteredPointer);
  gKeyboard->SetGraphicsOutput(gKeyboard, &gRedirectedOutput, true);
  gKeyboard->Start(gKeyboard);
  return EFI_SUCCESS;
}

void PutKeyboardAway() {
  if (gKeyboard) gKeyboard->Hide(gKeyboard);
  if (!gCanvasView) return;
  gCanvasView->SendToBack();
  gPending = Pending::Hiding;
  PresentPending();
}

}  // namespace

EFI_STATUS StartOnScreenKeyboard() {
  if (!gKeyboard) {
    if (const EFI_STATUS status = ConnectKeyboard(); EFI_ERROR(status)) return status;
  }
  if (gCanvasView) return EFI_SUCCESS;

  CRootWidget& root = CRootWidget::Instance();
  if (!root.GetTopView()) {
    StopOnScreenKeyboard();
    return EFI_NOT_FOUND;
  }
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the view owns its widget
  gCanvasView = (new CKeyboardCanvas(root.GetView(), *gKeyboard))->GetView();
  root.GetCursorWidget()->GetView()->BringToFront();
  return EFI_SUCCESS;
}

void StopOnScreenKeyboard() {
  if (!gKeyboard) return;
  gKeyboard->Hide(gKeyboard);
  gKeyboard->Stop(gKeyboard);
  gKeyboard->SetPointer(gKeyboard, nullptr);
  gKeyboard->SetGraphicsOutput(gKeyboard, nullptr, false);
  gKeyboard = nullptr;
  if (gCanvasView) gCanvasView->Destroy();
  gCanvasView = nullptr;
  gPicture.Reset();
  gPending = Pending::Nothing;
  gOskShownForEdit = gOskToggledOn = false;
}

void ShowOnScreenKeyboard() {
  if (!GetKeyboardCanvas()) return;
  gKeyboard->Show(gKeyboard);
  if (!FitPictureToKeyboard()) return;
  auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(gPicture.Pixels().data());
  gKeyboard->GetPicture(gKeyboard, &pixels);
  gPending = Pending::Picture;
  PresentPending();
}

EFI_STATUS ToggleOnScreenKeyboard() {
  if (const EFI_STATUS status = StartOnScreenKeyboard(); EFI_ERROR(status)) return status;
  gOskToggledOn = !gKeyboard->Shown;
  if (gOskToggledOn) {
    ShowOnScreenKeyboard();
    BringOnScreenKeyboardToFront();
  } else {
    PutKeyboardAway();
  }
  return EFI_SUCCESS;
}

void ShowOnScreenKeyboardForEdit(std::optional<OskMode> mode) {
  if (EFI_ERROR(StartOnScreenKeyboard())) return;
  if (mode) gKeyboard->SetMode(gKeyboard, *mode);
  if (!gOskToggledOn && !gKeyboard->Shown) ShowOnScreenKeyboard();
  BringOnScreenKeyboardToFront();
  gOskShownForEdit = !gOskToggledOn;
}

void HideOnScreenKeyboard() {
  if (std::exchange(gOskShownForEdit, false)) PutKeyboardAway();
  if (gKeyboard) gKeyboard->SetMode(gKeyboard, OskMode::Default);
}

bool IsOnScreenKeyboardShown() { return gKeyboard && gKeyboard->Shown; }

void BringOnScreenKeyboardToFront() {
  if (gCanvasView) gCanvasView->BringToFront();
}

bool IsOnScreenKeyboardPressed() {
  const CKeyboardCanvas* canvas = GetKeyboardCanvas();
  return canvas && canvas->IsPressed();
}

bool OnScreenKeyboardHitTest(int32_t x, int32_t y) {
  if (!gKeyboard) return false;
  PresentPending();
  const bool taken = KeyboardTakesPointerAt(x, y);
  gKeyboard->SetPointer(gKeyboard, taken ? &gFilteredPointer : nullptr);
  return taken;
}

CKeyboardCanvas* GetKeyboardCanvas() {
  return gCanvasView ? static_cast<CKeyboardCanvas*>(gCanvasView->GetWidget()) : nullptr;
}
