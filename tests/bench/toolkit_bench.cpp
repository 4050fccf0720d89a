// The hot paths of the 2D kit and the compositor at 1024 x 768.
#include "gui/event_loop.h"
#include "gui/fonts.h"
#include "gui/root_widget.h"
#include "gui/screen.h"
#include "gui/text_label.h"
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/kit/canvas.h"
#include "refboard/console/console.h"
#include "refboard/pictures/image_resources.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// The first run warms the caches, and the least of the others is the one that no timer interrupted.
template <typename Work>
void Measure(const char* name, Work work) {
  work();
  uint64_t least = UINT64_MAX;
  for (int run = 0; run < 5; ++run) {
    const uint64_t start = ReadTsc();
    work();
    least = std::min(least, ReadTsc() - start);
  }
  DebugPrint("bench: %s %d\n", name, least);
}

bool MeasureKit() {
  Bitmap source, target;
  if (!source.Allocate(kWidth, kHeight) || !target.Allocate(kWidth, kHeight)) return false;
  Canvas canvas(target);
  uint32_t noise = 1;
  for (Pixel& pixel : source.Pixels()) pixel = Premultiply((noise = noise * 1664525 + 1013904223) | 0x01000000);
  Measure("alpha_blend", [&] { canvas.DrawBitmap(source, 0, 0); });

  source.Clear(0xFF141517);
  source.DetectOpacity();
  Measure("opaque_copy", [&] { canvas.DrawBitmap(source, 0, 0); });

  constexpr std::u16string_view kLine =
      u"Selects-the-voltage-that-the-processor's-memory-controller-gets-under-load:1.25V";
  static_assert(kLine.size() == 80);
  Measure("text_line", [&] { canvas.DrawText(kLine, {10, 100}, FindFont(16), {.colour = kOpaqueWhite}); });
  return true;
}

struct SteppingPointer final : PointerDevice {
  SteppingPointer() : PointerDevice(nullptr) {}
  EFI_STATUS GetState(PointerState& state) override {
    state = {.x = x, .y = x};
    return std::exchange(moved, false) ? EFI_SUCCESS : EFI_NOT_READY;
  }

  uint32_t x = 100;
  bool moved = false;
};

// Forty rows of a prompt and a value, half of them below the screen.
void AddPage(CView* layer) {
  auto* page = new CView(layer);
  page->SetGeometry(0, 0, kWidth, kHeight);
  page->SetBackgroundColour(0xFF141517);
  page->SetAcceptsPointer(true);
  for (int32_t top = 0; top < 1600; top += 40) {
    CView* row = (new CWidget(page))->GetView();
    row->SetGeometry(0, top, 800, 38);
    row->SetBackgroundColour(0x33FFFFFF);
    row->SetAcceptsPointer(true);
    for (int32_t left : {10, 410}) {
      auto* label = new CTextLabel(row);
      label->GetView()->SetGeometry(left, 0, 380, 38);
      label->GetView()->SetSecondColour(kOpaqueWhite);
      label->SetText(u"Memory controller voltage");
    }
  }
}

bool MeasurePointer() {
  auto* output = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  for (uint32_t mode = 0; output->Mode->Info->HorizontalResolution != kWidth; ++mode) {
    if (EFI_ERROR(output->SetMode(output, mode))) return false;
  }
  refboard::InstallImageResources();
  CScreen::Instance().Reset(output, kWidth, kHeight);
  if (!CRootWidget::Instance().CreateViews(kWidth, kHeight)) return false;
  for (int page = 0; page < 5; ++page) AddPage(CRootWidget::Instance().GetView());

  static SteppingPointer pointer;
  CEventLoop::Instance().SetPointerDevice(&pointer);
  gModalAbort = true;
  // One pass takes the step, and the next paints it.
  Measure("pointer_move", [] {
    pointer.x += 8;
    pointer.moved = true;
    for (int pass = 0; pass < 2; ++pass) CEventLoop::Instance().RunModal();
  });
  return true;
}

}  // namespace

EFI_STATUS BenchMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  refboard::InstallDebugLog();
  if (!MeasureKit() || !MeasurePointer()) DebugPrint("fatal: no memory, or no mode of 1024 x 768\n");
  HaltForever();
}
