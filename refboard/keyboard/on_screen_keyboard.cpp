/*
 * Implements the on-screen keyboard protocol with one object that draws into a picture of its own
 * and copies changed areas to the graphics output it was given. While polling runs, a timer reads
 * the pointer: a press lights a key, and the release injects its keystroke. Shift, a change of
 * mode and showing the keyboard rebuild the layout and the picture together. Protocol calls and
 * the timer share this state, so the calls run at a raised task priority. Nothing is drawn on the
 * screen until the host has set an output and shown the keyboard.
 */
#include "refboard/keyboard/on_screen_keyboard.h"

#include <bit>
#include <optional>

#include "platform/base/guards.h"
#include "platform/base/pool.h"
#include "platform/base/protocol.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/mouse.h"
#include "refboard/console/console.h"
#include "refboard/keyboard/key_layout.h"

namespace refboard {
namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr auto kPanelColour = std::bit_cast<BltPixel>(0xFF141517);
constexpr auto kKeyColour = std::bit_cast<BltPixel>(0xFF2B2C2D);
constexpr auto kHeldKeyColour = std::bit_cast<BltPixel>(0xFFF2B700);
constexpr auto kLabelColour = std::bit_cast<BltPixel>(0xFFFFFFFF);

constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 19;
constexpr int32_t kBottomMargin = 16;
constexpr uint64_t kPollPeriod = 10 * kTimerMillisecond;

// The picture has layout_.width * layout_.height pixels at all times, so the two must change
// together. The protocol's own Shown field doubles as the state of visibility.
class Keyboard : public ON_SCREEN_KEYBOARD_PROTOCOL {
 public:
  Keyboard();

 private:
  // Turns a method into a protocol member that the polling timer cannot interrupt.
  template <auto Method, typename... Arguments>
  static EFI_STATUS Member(This self, Arguments... arguments) {
    // A caller already above TPL_CALLBACK keeps its level, because raising to a lower one is not
    // allowed.
    const ScopedTpl guard(std::max(CurrentTpl(), TPL_CALLBACK));
    (static_cast<Keyboard*>(self)->*Method)(arguments...);
    // The methods return nothing, so the host sees success even when a call had no effect.
    return EFI_SUCCESS;
  }

  void StartPolling();
  void StopPolling() { timer_.Close(); }
  void Appear();
  void Disappear();
  void ChooseMode(OskMode mode);
  void TellSize(uint32_t* width, uint32_t* height);
  void MoveTo(uint32_t reserved, uint32_t top, uint32_t left);
  void TellPosition(uint32_t reserved, uint32_t* top, uint32_t* left);
  void UsePointer(VENDOR_MOUSE_PROTOCOL* pointer) { pointer_ = pointer; }
  void UseOutput(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, bool /*redirected*/) { output_ = output; }
  // The caller provides the buffer and must size it by GetSize: 604 * 132 pixels for the full
  // layout.
  void CopyPicture(BltPixel** buffer) { std::copy(picture_.begin(), picture_.end(), *buffer); }

  Rect Bounds() const;
  void Poll();
  std::optional<Point> ReadPress() const;
  void Press(size_t index);
  void Release();

  void LayOut();
  void DrawKey(size_t index);
  void DrawGlyph(char16_t character, Point at, const Rect& clip);
  void Present(const Rect& area);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* output_ = nullptr;
  VENDOR_MOUSE_PROTOCOL* pointer_ = nullptr;
  ScopedEvent timer_;
  OskMode mode_ = OskMode::Default;
  KeyLayout layout_;
  std::vector<BltPixel> picture_;
  std::optional<Point> position_;  // Centred at the bottom until somebody moves it.
  // An index into layout_.keys. It survives a change of shift, which keeps the order, but not a
  // change of mode.
  std::optional<size_t> held_key_;
  // The state at the last poll, by which Poll tells a new press from a held button.
  bool button_down_ = false;
  bool shifted_ = false;  // For one key.
};

Keyboard::Keyboard() : ON_SCREEN_KEYBOARD_PROTOCOL{} {
  Start = Member<&Keyboard::StartPolling>;
  Stop = Member<&Keyboard::StopPolling>;
  Show = Member<&Keyboard::Appear>;
  Hide = Member<&Keyboard::Disappear>;
  SetMode = Member<&Keyboard::ChooseMode>;
  GetSize = Member<&Keyboard::TellSize>;
  SetPosition = Member<&Keyboard::MoveTo>;
  GetPosition = Member<&Keyboard::TellPosition>;
  SetPointer = Member<&Keyboard::UsePointer>;
  SetGraphicsOutput = Member<&Keyboard::UseOutput>;
  GetPicture = Member<&Keyboard::CopyPicture>;
  // Laid out at once, so that the size can be asked for before the keyboard is first shown.
  layout_ = MakeKeyLayout(mode_, shifted_);
  picture_.resize(layout_.width * layout_.height);
}

void Keyboard::StartPolling() {
  const auto poll = [](EFI_EVENT, void* self) { static_cast<Keyboard*>(self)->Poll(); };
  // The timer holds a bare pointer to this object, which must therefore outlive it.
  timer_ = ScopedEvent::Timer(TimerPeriodic, kPollPeriod, poll, this);
}

void Keyboard::Appear() {
  // Must come first, as LayOut draws no keys while the keyboard is hidden.
  Shown = true;
  LayOut();
}

void Keyboard::Disappear() {
  // A repeated call stops here, so the host is told once.
  if (!std::exchange(Shown, false)) return;
  held_key_.reset();
  shifted_ = false;
  // A transfer without a buffer tells the host that the keyboard has gone.
  if (output_) output_->Blt(output_, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
}

void Keyboard::ChooseMode(OskMode mode) {
  if (std::exchange(mode_, mode) == mode) return;
  // The full layout has 53 keys and the number pad 16, so an index such as that of Space, 52,
  // would point past the end.
  held_key_.reset();
  shifted_ = false;
  LayOut();
}

void Keyboard::TellSize(uint32_t* width, uint32_t* height) {
  *width = layout_.width;
  *height = layout_.height;
}

void Keyboard::MoveTo(uint32_t, uint32_t top, uint32_t left) {
  // Kept as given; Bounds fits it to the screen at each use, so a later change of output or layout
  // is taken into account.
  position_ = {static_cast<int32_t>(left), static_cast<int32_t>(top)};
}

void Keyboard::TellPosition(uint32_t, uint32_t* top, uint32_t* left) {
  *top = Bounds().top;
  *left = Bounds().left;
}

// Here room is the furthest position at which the whole keyboard still fits. On a screen of 1024
// by 768 the full layout has room 420, 636 and by default lies at 210, 620. The maximum with 0 is
// taken last, so a screen smaller than the keyboard, with negative room, gives 0.
Rect Keyboard::Bounds() const {
  Point room;
  if (output_) {
    room = {static_cast<int32_t>(output_->Mode->Info->HorizontalResolution) - layout_.width,
            static_cast<int32_t>(output_->Mode->Info->VerticalResolution) - layout_.height};
  }
  const Point at = position_.value_or(Point{room.x / 2, room.y - kBottomMargin});
  return Rect::FromSize(std::max(std::min(at.x, room.x), 0), std::max(std::min(at.y, room.y), 0), layout_.width,
                        layout_.height);
}

void Keyboard::Poll() {
  const std::optional<Point> press = ReadPress();
  // Acts on changes alone. A button held while the pointer slides onto another key presses nothing
  // more.
  if (std::exchange(button_down_, press.has_value()) == press.has_value()) return;
  if (!press) return Release();
  const Rect bounds = Bounds();
  for (size_t i = 0; i < layout_.keys.size(); ++i) {
    if (layout_.keys[i].bounds.Contains(press->x - bounds.left, press->y - bounds.top)) return Press(i);
  }
}

// Where the left button is held, if it is.
std::optional<Point> Keyboard::ReadPress() const {
  uint32_t x = 0, y = 0, z = 0, code = MOUSE_BUTTON_NONE;
  // A hidden keyboard reads as not pressed, so hiding it under a held button looks like a release
  // at the next poll; by then no key is held, and nothing is typed.
  if (!Shown || !pointer_ || EFI_ERROR(pointer_->GetPosition(pointer_, &x, &y, &z))) return std::nullopt;
  if (EFI_ERROR(pointer_->GetButtons(pointer_, &code)) || code != MOUSE_BUTTON_LEFT) return std::nullopt;
  return Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void Keyboard::Press(size_t index) {
  const ScreenKey& key = layout_.keys[index];
  // Shift acts at the press and never becomes the held key, so its own release leaves it on for
  // the next key.
  if (key.IsShift()) {
    shifted_ = !shifted_;
    return LayOut();
  }
  // Set before drawing, because DrawKey takes the colour from it.
  held_key_ = index;
  DrawKey(index);
  Present(key.bounds);
}

void Keyboard::Release() {
  const std::optional<size_t> released = std::exchange(held_key_, std::nullopt);
  if (!released) return;
  // Not at the press: Enter puts the keyboard away, and a button still held would click on whatever lies behind it.
  const ScreenKey& key = layout_.keys[*released];
  // The layout already holds the shifted character, so "A" is sent as such with no shift key
  // reported.
  InjectKey({key.scan_code, key.character, EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID, 0, 0});
  // LayOut replaces the keys, which ends the life of the reference above, and redraws the released
  // key along with the rest.
  if (std::exchange(shifted_, false)) return LayOut();
  DrawKey(*released);
  Present(key.bounds);
}

void Keyboard::LayOut() {
  layout_ = MakeKeyLayout(mode_, shifted_);
  picture_.assign(layout_.width * layout_.height, kPanelColour);
  // While hidden, the picture stays a bare panel; Appear lays it out again in full.
  if (!Shown) return;
  for (size_t i = 0; i < layout_.keys.size(); ++i) DrawKey(i);
  Present({0, 0, layout_.width, layout_.height});
}

void Keyboard::DrawKey(size_t index) {
  const ScreenKey& key = layout_.keys[index];
  const bool held = key.IsShift() ? shifted_ : held_key_ == index;
  for (int32_t y = key.bounds.top; y < key.bounds.bottom; ++y) {
    std::fill_n(&picture_[y * layout_.width + key.bounds.left], key.bounds.Width(), held ? kHeldKeyColour : kKeyColour);
  }
  // Centres the label by the fixed glyph size: "Back" on a key 76 wide starts (76 - 4 * 8) / 2 =
  // 22 from its left edge.
  Point at = {key.bounds.left + (key.bounds.Width() - static_cast<int32_t>(key.label.size()) * kGlyphWidth) / 2,
              key.bounds.top + (key.bounds.Height() - kGlyphHeight) / 2};
  for (char16_t character : key.label) {
    DrawGlyph(character, at, key.bounds);
    at.x += kGlyphWidth;
  }
}

// The font draws light on black.
void Keyboard::DrawGlyph(char16_t character, Point at, const Rect& clip) {
  // Without the font or the glyph the key simply stays unlabelled. The image and its bitmap are
  // two pool allocations, and both belong to the caller, hence the two owners.
  const auto* font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  PoolPtr<EFI_IMAGE_OUTPUT> glyph;
  size_t baseline = 0;
  if (font) font->GetGlyph(font, character, nullptr, Out(glyph), &baseline);
  if (!glyph) return;
  const PoolPtr<BltPixel[]> pixels(glyph->Bitmap);
  if (!pixels) return;
  // Clipping keeps a large glyph off the neighbouring keys and within the picture.
  const Rect area = Rect::FromSize(at.x, at.y, glyph->Width, glyph->Height).Intersection(clip);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      // Copies the shape and not the colours, so the key's own colour remains behind the label.
      if (pixels[(y - at.y) * glyph->Width + x - at.x].Green != 0) picture_[y * layout_.width + x] = kLabelColour;
    }
  }
}

void Keyboard::Present(const Rect& area) {
  if (!output_) return;
  const Rect bounds = Bounds();
  // The source is a part of the picture, so the firmware needs the length of a whole picture row
  // in bytes.
  output_->Blt(output_, picture_.data(), EfiBltBufferToVideo, area.left, area.top, bounds.left + area.left,
               bounds.top + area.top, area.Width(), area.Height(), layout_.width * sizeof(BltPixel));
}

}  // namespace

// The object is never deleted, since the installed protocol is part of it.
void InstallOnScreenKeyboard() { InstallOnNewHandle<ON_SCREEN_KEYBOARD_PROTOCOL>(new Keyboard); }

}  // namespace refboard
