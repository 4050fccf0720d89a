#include "tests/support/gui_test.h"

#include <map>

#include "gui/event_loop.h"
#include "gui/on_screen_keyboard.h"
#include "gui/screen.h"
#include "platform/base/protocol.h"
#include "platform/pictures/bmp.h"
#include "platform/uefi/image_resource.h"
#include "refboard/pictures/image_resources.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kColourChannels = 0xFFFFFF;

// The board's mouse protocol and the application's adapter over it in one.
class Mouse final : public PointerDevice {
 public:
  static Mouse& Instance() {
    static Mouse mouse;
    return mouse;
  }

  void Set(Point at, MOUSE_BUTTON_CODE button) {
    moved_ = at != at_ || button != button_;
    at_ = at;
    button_ = button;
  }

  EFI_STATUS GetState(PointerState& state) override {
    const MOUSE_BUTTON_CODE button = OnScreenKeyboardHitTest(at_.x, at_.y) ? MOUSE_BUTTON_NONE : button_;
    if (!std::exchange(moved_, false)) return EFI_NOT_READY;
    state.x = at_.x;
    state.y = at_.y;
    state.left = button == MOUSE_BUTTON_LEFT;
    state.right = button == MOUSE_BUTTON_RIGHT;
    state.middle = button == MOUSE_BUTTON_MIDDLE;
    state.wheel_up = button == MOUSE_WHEEL_UP;
    state.wheel_down = button == MOUSE_WHEEL_DOWN;
    return EFI_SUCCESS;
  }

 private:
  Mouse() : PointerDevice(&protocol_) {
    protocol_.EndOfPass = [](void*) {};
    protocol_.GetButtons = [](auto*, uint32_t* code) { return *code = Instance().button_, EFI_SUCCESS; };
    protocol_.GetPosition = [](auto*, uint32_t* x, uint32_t* y, uint32_t* z) {
      *x = Instance().at_.x;
      *y = Instance().at_.y;
      *z = 0;
      return EFI_SUCCESS;
    };
  }

  VENDOR_MOUSE_PROTOCOL protocol_ = {};
  Point at_;
  MOUSE_BUTTON_CODE button_ = MOUSE_BUTTON_NONE;
  bool moved_ = false;
};

struct OnePixelBmp {
  explicit OnePixelBmp(uint32_t colour) : pixel(colour | kOpaqueBlack) {}

  BMP_HEADER header = {{'B', 'M'}, sizeof(*this), 0, sizeof(BMP_HEADER), 40, 1, 1, 1, 24, 0, 4, {}, 0, 0};
  uint32_t pixel;
} __attribute__((packed));

void InstallNumberedPictures() {
  static IMAGE_RESOURCE_PROTOCOL pictures = {};
  pictures.GetImage = [](const EFI_GUID*, uint16_t id, const void** data, size_t* size) {
    static std::map<uint16_t, OnePixelBmp> files;
    *data = &files.try_emplace(id, id).first->second;
    *size = sizeof(OnePixelBmp);
    return EFI_SUCCESS;
  };
  pictures.GetSubImage = [](const EFI_GUID* key, uint16_t id, uint32_t, int64_t, const void** data, size_t* size) {
    return pictures.GetImage(key, id, data, size);
  };
  InstallOnNewHandle(&pictures);
  fake::Firmware().MainVolume().AddSection(kPictureFile, EFI_SECTION_RAW, BytesOf(OnePixelBmp(kPictureFileColour)));
}

}  // namespace

GuiTest::GuiTest(Pictures pictures) {
  machine_.keyboard.patience = SIZE_MAX;
  if (pictures == Pictures::Numbered) InstallNumberedPictures();
  if (pictures == Pictures::Board) refboard::InstallImageResources();
  InstallOnNewHandle(Mouse::Instance().GetMouse());

  CScreen::Instance().Reset(machine_.graphics.Protocol(), kWidth, kHeight);
  CRootWidget& root = CRootWidget::Instance();
  EXPECT_TRUE(root.CreateViews(kWidth, kHeight));
  CEventLoop::Instance().SetPointerDevice(&Mouse::Instance());
  root.GetView()->SetBackgroundColour(kOpaqueBlack);
  root.GetCursorWidget()->GetView()->SetVisible(false);
  page_ = new CView(root.GetView());
  page_->SetGeometry(0, 0, kWidth, kHeight);
}

GuiTest::~GuiTest() {
  page_ = nullptr;
  CRootWidget::Instance().DestroyViews();
}

// The first pass takes the input, and the second draws what came of it.
void GuiTest::Settle() {
  for (int pass = 0; pass < 2; ++pass) CEventLoop::Instance().RunPass();
}

void GuiTest::Wait(uint32_t milliseconds) {
  const fake::Events& events = fake::Firmware().events;
  const uint64_t end = events.Now() + milliseconds * kTimerMillisecond;
  while (events.Now() < end) CEventLoop::Instance().RunPass();
}

void GuiTest::Press(const KEY_RECORD& key) {
  fake::Firmware().keyboard.Queue(key);
  Settle();
}

void GuiTest::Type(std::u16string_view text) {
  for (char16_t character : text) Press(fake::Key(character));
}

void GuiTest::Hold(Point at, MOUSE_BUTTON_CODE button) {
  Mouse::Instance().Set(at, button);
  Settle();
}

void GuiTest::ClickAt(Point at, MOUSE_BUTTON_CODE button) {
  MoveTo(at);
  Hold(at, button);
  MoveTo(at);
}

void GuiTest::Drag(Point from, Point to) {
  MoveTo(from);
  Hold(from);
  Hold(to);
  MoveTo(to);
}

Point GuiTest::CentreOf(const CWidget& widget) {
  const Rect bounds = widget.GetView()->GetBounds();
  return {bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2};
}

void GuiTest::Focus(const CWidget& widget) {
  CEventLoop::Instance().SetFocus(widget.GetView());
  Settle();
}

uint32_t GuiTest::ColourAt(Point at) {
  Settle();
  return fake::Firmware().graphics.Pixel(at.x, at.y);
}

uint32_t GuiTest::ColourAt(const CWidget& widget, int32_t x, int32_t y) {
  return ColourAt({widget.GetView()->GetAbsoluteX() + x, widget.GetView()->GetAbsoluteY() + y});
}

uint32_t GuiTest::PictureOn(const CView* view) {
  return view->GetDrawImage() && view->GetImage() ? view->GetImage()->Row(0)[0] & kColourChannels : 0;
}
