// The base of every control and container: what the application binds to it (item, value, constraints, callback),
// its state and its style.
//
// The application binds with SetItem, ApplyProperties and SetItemCallback, and loads with SetConstraintKind,
// SetConstraints, SetValueKind, SetValueData, SetFocusable, SetState and RegisterFocusable, in that order.
#pragma once

#include <cstdint>
#include <span>

#include "gui/animation.h"
#include "gui/controls/constraints.h"
#include "gui/controls/control_frame.h"
#include "gui/controls/control_state.h"
#include "gui/controls/control_style.h"
#include "gui/controls/item_event.h"
#include "gui/controls/property.h"
#include "gui/controls/value_data.h"

class CTextLabel;

enum class ScrollAxis : uint8_t { Vertical, Horizontal };
enum class ScrollEdge : uint8_t { Start, End };

// The key that a navigation message stands for; KEY_ACTION_NONE for any other message.
KEY_ACTION KeyOfMessage(ViewMessage message);

class CControl : public CControlFrame {
 public:
  explicit CControl(CView* parent);
  ~CControl() override;

  // The control that owns a view, or null if the view is null or has another kind of widget.
  static CControl* Of(const CView* view);

  void SetItem(LayoutItem* item) { item_ = item; }
  LayoutItem* GetItem() const { return item_; }
  void SetItemCallback(ItemCallback callback) { callback_ = callback; }

  // Makes this control a part of another, whose OnPartEvent then stands for both item and callback.
  void SetPartOwner(CControl* owner) { part_owner_ = owner; }

  // An override calls the base first and then reads its own properties from the same list.
  virtual void ApplyProperties(PropertyList properties);

  virtual void SetValueKind(ValueKind kind) { value_kind_ = kind; }
  virtual void SetValueData(ValueData value) { value_ = std::move(value); }
  virtual void SetConstraintKind(ConstraintKind kind) { constraint_kind_ = kind; }
  virtual void SetConstraints(Constraints constraints) { constraints_ = std::move(constraints); }
  ValueKind GetValueKind() const { return value_kind_; }
  const ValueData& GetValueData() const { return value_; }
  ConstraintKind GetConstraintKind() const { return constraint_kind_; }

  // Null unless the constraints are a T: TextLimits, OptionList or NumericRange.
  template <typename T>
  const T* GetConstraints() const {
    return std::get_if<T>(&constraints_);
  }

  virtual void SetState(ControlState state);
  ControlState GetState() const { return state_; }
  bool IsEnabled() const { return state_ == ControlState::Normal; }
  bool IsHovered() const { return hovered_; }
  bool IsFocused() const { return focused_; }

  // Buttons and switches then look disabled but go on working. Shows at the next UpdateStateColors.
  void SetGreyed(bool greyed) { greyed_ = greyed; }

  void SetFocusable(bool focusable) { GetView()->SetFocusable(focusable); }
  void RegisterFocusable();

  // The view under which child controls are created.
  virtual CView* GetContentView() { return nullptr; }

  virtual void Activate() {}
  // Does what losing the focus would do to a value that is being typed. False when the value is refused.
  virtual bool CommitIfAutomatic() { return true; }

  // Brings colours and pictures in line with the state. The base sets those of the frame.
  virtual void UpdateStateColors();

  // A change shows at the next UpdateStateColors.
  ControlStyle& Style() { return style_; }
  const ControlStyle& Style() const { return style_; }
  void SetNormalImage(const ControlImage& image) { style_.images.normal = image; }
  void SetFocusedImage(const ControlImage& image) { style_.images.focused = image; }
  void SetHoverImage(const ControlImage& image) { style_.images.hovered = image; }

  // Whether a callback is set, whether there is an item, and whether both hold and the view is focusable.
  bool HasCallback() const { return callback_ || part_owner_; }
  bool HasItem() const { return item_ || part_owner_; }
  bool CanReport() const { return HasCallback() && HasItem() && GetView()->IsFocusable(); }

  // Send needs only a callback, Report needs CanReport. A destroyed control keeps silent.
  void Send(ItemEvent event, const ItemArgument& argument = {});
  void Report(ItemEvent event, const ItemArgument& argument = {});

  CControl* AsControl() override { return this; }
  void OnHighlightOn(const PointerEvent& event) override;
  void OnHighlightOff(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnPress() override;
  void OnRelease() override;
  void OnMessage(ViewMessage message) override;
  void UpdateHover() override;

 protected:
  virtual void OnPartEvent(CControl& /*part*/, ItemEvent /*event*/, const ItemArgument& /*argument*/) {}

  Look GetLook() const;
  Look GetLookWithGreying() const { return greyed_ ? Look::Disabled : GetLook(); }

  // Each ignores a colour of 0 and one that is already in use.
  void ShowFrameColours(Look look);
  static void ShowTextColour(CView& view, uint32_t colour);
  static void ShowBackground(CView& view, uint32_t colour);
  // As ShowBackground, but 0 clears it.
  static void ReplaceBackground(CView& view, uint32_t colour);
  // The own background for a look; only the normal look may clear it.
  void ShowStateBackground(Look look);

  // Gives a label the style's font and text size, where the style has them.
  void ApplyFont(CTextLabel& label) const;

  // Move `content` until `child` lies `margin` pixels inside the viewport's edge, even if it is visible already.
  void AnimateScrollTo(CView* content, const CView* child, const CView* viewport, int32_t margin, ScrollAxis axis,
                       ScrollEdge edge);
  void ScrollTo(CView* content, const CView* child, const CView* viewport, int32_t margin, ScrollEdge edge);

  // The key being handled. GetKeyData(true) is null when the keyboard cannot report its shift state.
  static char16_t GetKeyChar();
  static uint16_t GetKeyScanCode();
  static const KEY_RECORD* GetKeyData(bool require_shift_state);

  static CView* QueryFocusChain(FocusQuery query);
  static void ReorderFocusChain(std::span<CView* const> views);
  static void InsertFocusables(CView* after, std::span<CView* const> views);
  static void RemoveFocusables(CView* after, std::span<CView* const> views);

  ControlStyle style_;
  bool hovered_ = false;
  bool focused_ = false;
  bool focus_marked_ = false;
  bool greyed_ = false;

 private:
  // Glides a view to a new place.
  class ScrollAnimation;

  void ApplyToView(const PropertyRecord& record);
  void ShowCursor(uint16_t picture) const;

  ControlState state_ = ControlState::Normal;
  LayoutItem* item_ = nullptr;
  ItemCallback callback_ = nullptr;
  CControl* part_owner_ = nullptr;
  ValueKind value_kind_ = ValueKind::None;
  ConstraintKind constraint_kind_ = ConstraintKind::None;
  ValueData value_;
  Constraints constraints_;
  std::unique_ptr<ScrollAnimation> scroll_;
};
