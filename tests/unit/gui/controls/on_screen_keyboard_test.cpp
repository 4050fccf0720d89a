// The host together with the reference board's keyboard driver.
#include "gui/on_screen_keyboard.h"

#include "gui/controls/keyboard_canvas.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "refboard/console/console.h"
#include "refboard/keyboard/key_layout.h"
#include "refboard/keyboard/on_screen_keyboard.h"
#include "tests/unit/gui/controls/control_fixture.h"

namespace {

// Plain RGB without an alpha byte, the form in which ColourAt reports a pixel.
constexpr uint32_t kFrame = 0xF08040;
constexpr uint32_t kKey = 0x2B2C2D;
constexpr uint32_t kHeldKey = 0xF2B700;

struct Typist : CControl {
  using CControl::CControl;
  // The comma operator appends the character first and then returns true, whatever the action was.
  bool OnKeyAction(KEY_ACTION) override { return typed += GetKeyChar(), true; }
  std::u16string typed;
};

class ScreenKeyboard : public ControlFixture {
 protected:
  ScreenKeyboard() {
    refboard::InstallOnScreenKeyboard();
    keyboard_ = LocateProtocol<ON_SCREEN_KEYBOARD_PROTOCOL>();
  }
  // Runs before the base fixture is torn down, so the host stops while the screen and event loop
  // still exist.
  ~ScreenKeyboard() override { StopOnScreenKeyboard(); }

  Rect Keys() const { return GetKeyboardBounds(*keyboard_); }
  Rect Frame() const { return GetKeyboardCanvas()->GetView()->GetBounds(); }

  // A spot of the key that its label leaves free.
  Point Key(std::u16string_view label, OskMode mode = OskMode::Full) const {
    // The layout is built afresh, with key bounds counted from the keyboard's top left corner,
    // hence the added Keys() offset. A label that the layout lacks yields a default Point, not a
    // failure.
    for (const refboard::ScreenKey& key : refboard::MakeKeyLayout(mode, false).keys) {
      if (key.label == label) return {Keys().left + key.bounds.left + 2, Keys().top + key.bounds.top + 2};
    }
    return {};
  }

  // The second MoveTo ends the press on the same spot. The wait before it lets the held state be
  // noticed, the one after it the release.
  void Tap(Point at) {
    Hold(at);
    Wait(30);
    MoveTo(at);
    Wait(30);
  }

  // The interfaces that the host hands to the driver.
  void Eavesdrop() {
    // Lambdas without captures fit plain function pointers, so what they record has to live in
    // static members. Call this before the keyboard is toggled on, or the handover is missed.
    keyboard_->SetGraphicsOutput = [](auto*, EFI_GRAPHICS_OUTPUT_PROTOCOL* given, bool) {
      return output_ = given, EFI_SUCCESS;
    };
    keyboard_->SetPointer = [](auto*, VENDOR_MOUSE_PROTOCOL* given) { return pointer_ = given, EFI_SUCCESS; };
  }

  ON_SCREEN_KEYBOARD_PROTOCOL* keyboard_;
  static inline EFI_GRAPHICS_OUTPUT_PROTOCOL* output_;
  static inline VENDOR_MOUSE_PROTOCOL* pointer_;
};

// Built on ControlFixture itself, so no keyboard driver gets installed.
TEST_F(ControlFixture, WithoutAKeyboardDriverNothingHappens) {
  EXPECT_EQ(ToggleOnScreenKeyboard(), EFI_NOT_FOUND);
  ShowOnScreenKeyboardForEdit(OskMode::Full);
  EXPECT_FALSE(gOskToggledOn || gOskShownForEdit || GetKeyboardCanvas() || OnScreenKeyboardHitTest(500, 700));
  HideOnScreenKeyboard();
}

TEST_F(ScreenKeyboard, TypesIntoTheFocusedControl) {
  // The driver feeds its keys into the board's key-code input, which stands in for the fake firmware's.
  UninstallProtocol(gST->ConsoleInHandle, LocateProtocol<KEYCODE_INPUT_PROTOCOL>());
  refboard::InstallKeyCodeInput();
  CEventLoop::Instance().Reset();
  auto& field = Add<Typist>({});
  Focus(field);
  ShowOnScreenKeyboardForEdit(OskMode::Full);
  // Shift holds for one key only: k arrives as K, and both o's stay small.
  for (const char16_t* label : {u"Shift", u"k", u"o", u"o", u"Space"}) Tap(Key(label));
  // Asking for another mode while the keyboard is up swaps the layout in place, and the frame
  // shrinks or grows with it.
  ShowOnScreenKeyboardForEdit(OskMode::Numeric);
  Settle();
  EXPECT_EQ(Frame().Width(), Keys().Width() + 4);

  const Point seven = Key(u"7", OskMode::Numeric);
  // A key types on release: while 7 is held its colour changes but the text stays "Koo ", and the
  // digit follows once the pointer leaves.
  Hold(seven);
  Wait(100);
  EXPECT_EQ(ColourAt(seven), kHeldKey);
  EXPECT_EQ(field.typed, u"Koo ");
  MoveAway();
  Wait(30);
  EXPECT_EQ(ColourAt(seven), kKey);
  EXPECT_EQ(field.typed, u"Koo 7");

  HideOnScreenKeyboard();
  EXPECT_EQ(ColourAt(seven), 0u);
  EXPECT_FALSE(OnScreenKeyboardHitTest(seven.x, seven.y));
}

TEST_F(ScreenKeyboard, OnceToggledOnItOutlastsAnEditBox) {
  ASSERT_EQ(ToggleOnScreenKeyboard(), EFI_SUCCESS);
  // With the keyboard toggled on, neither the request for the numeric layout nor the hide may
  // change it: q is still where the full layout has it.
  ShowOnScreenKeyboardForEdit(OskMode::Numeric);
  HideOnScreenKeyboard();
  EXPECT_EQ(ColourAt(Key(u"q")), kKey);
  ToggleOnScreenKeyboard();
  EXPECT_FALSE(gOskToggledOn);
  EXPECT_EQ(ColourAt(Key(u"q")), 0u);
}

TEST_F(ScreenKeyboard, IsDraggedByItsTitleStripAndStaysOnTheScreen) {
  ToggleOnScreenKeyboard();
  EXPECT_EQ(Keys().top - Frame().top, Keys().Height() / 5);
  const Point grip = {Frame().left + 10, Frame().top + 10};
  EXPECT_EQ(ColourAt(grip), kFrame);

  // The pointer arrives before the button goes down, so that the press starts on the strip.
  MoveTo(grip);
  Hold(grip);
  EXPECT_FALSE(OnScreenKeyboardHitTest(Keys().left + 50, Keys().top + 50));
  // The grip is 10 pixels in from the corner, so the frame would go to left 990 and top -5. It is
  // held at top 0 and right edge 1024 instead.
  Hold({1000, 5});
  MoveTo({1000, 5});
  EXPECT_EQ((Point{Frame().right, Frame().top}), (Point{1024, 0}));
  EXPECT_EQ(Keys(), GetKeyboardCanvas()->GetContentView()->GetBounds());
  EXPECT_EQ(ColourAt(Key(u"q")), kKey);
}

TEST_F(ScreenKeyboard, TheDriverSeesThePointerOnlyStrictlyInside) {
  Eavesdrop();
  ToggleOnScreenKeyboard();
  const Point inside = {Keys().left + 1, Keys().top + 1};
  Hold(inside);
  // Kept apart because pointer_ turns null below, while a driver may still call the interface it
  // was given earlier.
  VENDOR_MOUSE_PROTOCOL* filtered = pointer_;
  uint32_t x = 0, y = 0, z = 0, code = 0;
  ASSERT_EQ(filtered->GetButtons(filtered, &code), EFI_SUCCESS);
  EXPECT_EQ(code, MOUSE_BUTTON_LEFT);

  // This is exactly the left edge, which already counts as outside.
  MoveTo({inside.x - 1, inside.y});
  EXPECT_EQ(pointer_, nullptr);
  EXPECT_EQ(filtered->GetPosition(filtered, &x, &y, &z), EFI_NOT_READY);
  EXPECT_EQ(x + y, 0u);
  ToggleOnScreenKeyboard();
  EXPECT_EQ(filtered->GetPosition(filtered, &x, &y, &z), EFI_UNSUPPORTED);
}

TEST_F(ScreenKeyboard, TransfersAreClippedAndHonourOffsetAndDelta) {
  Eavesdrop();
  ToggleOnScreenKeyboard();
  const Rect keys = Keys();
  // Three rows of four pixels, which makes a row 16 bytes long.
  std::vector<uint32_t> buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(buffer.data());
  constexpr size_t kDelta = 4 * sizeof(uint32_t);
  Settle();
  {
    // As from a timer's notify function, which must leave the views alone.
    ScopedTpl interrupted(TPL_CALLBACK);
    // Starts at column 1, row 1 of the buffer, the value 6. Of the 3 by 2 pixels only 6 and 7 fit;
    // 8 and the second row fall outside.
    output_->Blt(output_, pixels, EfiBltBufferToVideo, 1, 1, keys.right - 2, keys.bottom - 1, 3, 2, kDelta);
    EXPECT_FALSE(GetKeyboardCanvas()->GetContentView()->IsDirty());
  }
  EXPECT_EQ(ColourAt({keys.right - 2, keys.bottom - 1}), 6u);
  EXPECT_EQ(ColourAt({keys.right - 1, keys.bottom - 1}), 7u);
  EXPECT_EQ(ColourAt(Key(u"q")), kKey);

  // Reads four pixels into the buffer's last row. Two lie within the keyboard and replace 9 and
  // 10, while 11 and 12 stay as they were.
  output_->Blt(output_, pixels, EfiBltVideoToBltBuffer, keys.right - 2, keys.bottom - 1, 0, 2, 4, 1, kDelta);
  EXPECT_THAT(buffer, testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 6, 7, 11, 12));
  // Left edge plus width wraps round to SIZE_MAX - 2, so clipping cannot rely on the plain sum.
  output_->Blt(output_, pixels, EfiBltBufferToVideo, 0, 0, SIZE_MAX - 1, keys.top, SIZE_MAX, 1, kDelta);

  // A transfer with neither buffer nor size takes the keys off the screen.
  output_->Blt(output_, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(ColourAt(Key(u"q")), 0u);
}

TEST_F(ScreenKeyboard, ComesBackInASecondRunOfSetup) {
  ToggleOnScreenKeyboard();
  StopOnScreenKeyboard();
  // The view tree is built anew, so the keyboard has to make its own views again as well.
  ASSERT_TRUE(CRootWidget::Instance().CreateViews(1024, 768));
  ShowOnScreenKeyboardForEdit(std::nullopt);
  EXPECT_EQ(ColourAt(Key(u"q")), kKey);
}

}  // namespace
