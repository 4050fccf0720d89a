// Every screen is a layout tree. A node names the class of control that shows it and the style that places it; its
// item says what it stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/layout/item_handler.h"
#include "app/layout/item_kind.h"
#include "app/layout/watched.h"
#include "gui/controls/constraints.h"
#include "gui/controls/control_state.h"
#include "gui/controls/property.h"
#include "gui/controls/value_data.h"
#include "gui/controls/widget_type.h"

class CControl;
class CView;
struct CONTROL_INFO;
struct LayoutNode;
struct MessageTemplate;

using StyleId = uint32_t;    // selects a node's style, and finds the node in a built tree
using ElementId = uint32_t;  // links a template's rows to their parents

// What a static item shows and does. LayoutItemKind tells which members a kind uses.
struct StaticItemData {
  EFI_STRING_ID text = 0;
  std::optional<std::u16string> literal = {};  // shown in place of `text`
  uint32_t parameter = 0;                      // the owner's own: an action code, an index, a limit
  ItemHandler handler = {};
  uint64_t value = 0;
  ValueData entry = {};
  std::vector<std::u16string> rows = {};
  std::vector<EFI_STRING_ID> row_texts = {};  // shown in place of `rows`
};

struct ItemOption {
  EFI_STRING_ID text = 0;
  uint64_t value = 0;
};

struct OptionVector {
  std::vector<ItemOption> options;
  EFI_HII_HANDLE package = nullptr;
};

// Identifies a row on its page across rebuilds.
struct RowKey {
  uint16_t group = 0;  // shared by the rows of one dynamic list
  uint16_t question = 0;
  uint16_t entry = 0;  // the row's place in its list

  bool operator==(const RowKey&) const = default;
};

struct LayoutItem : Watched {
  LayoutItemOrigin origin = LayoutItemOrigin::Static;
  LayoutItemKind kind = LayoutItemKind::None;
  LayoutNode* node = nullptr;  // the node that owns the item

  StaticItemData data;  // engine items use `handler` as their row callback, and `parameter`
  CONTROL_INFO* control = nullptr;
  std::shared_ptr<CONTROL_INFO> clone;  // keeps `control` alive when it was expanded from a dynamic list
  const MessageTemplate* message = nullptr;
  OptionVector options;

  ControlState state = ControlState::Normal;
  ValueData value;  // as last read

  // In page ticks. A reload interval makes the form's owner supply the value.
  uint8_t refresh_countdown = 0;
  uint8_t reload_interval = 0;

  uint16_t page_index = 0;
  uint16_t page_key = 0;  // the form id
  std::optional<RowKey> remembered_row;

  bool IsEngine(LayoutItemKind wanted) const { return origin == LayoutItemOrigin::Engine && kind == wanted; }
};

// What ProcessLayoutUpdates will do to a node. A higher one includes the lower ones.
enum class PendingUpdate : uint8_t {
  None = 0,
  State = 1,
  Value = 2,
  Reload = 4,   // constraints and focusability too
  Rebuild = 8,  // new controls for the whole subtree
};

struct LayoutNode : Watched {
  // Lets the loop's body free or move the child that it is at.
  class ChildRange {
   public:
    explicit ChildRange(LayoutNode* first) : current_(first), next_(first ? first->next : nullptr) {}
    ChildRange begin() const { return *this; }
    std::nullptr_t end() const { return nullptr; }
    bool operator==(std::nullptr_t) const { return !current_; }
    LayoutNode& operator*() const { return *current_; }
    void operator++() { *this = ChildRange(next_); }

   private:
    LayoutNode* current_;
    LayoutNode* next_;
  };

  LayoutItem item;
  ValueKind value_kind = ValueKind::None;
  ConstraintKind constraint_kind = ConstraintKind::None;
  WidgetType widget_type = WidgetType::None;
  CControl* widget = nullptr;  // null before CreateLayoutWidgets, and for a plain view
  CView* view = nullptr;       // the widget's view, or the plain view
  std::vector<PropertyRecord> properties;
  PendingUpdate pending = PendingUpdate::Reload;
  bool has_callback = false;
  bool dormant = false;  // walks that start above this node leave it and its subtree out
  StyleId style = 0;
  ElementId element = 0;

  LayoutNode* parent = nullptr;
  LayoutNode* first_child = nullptr;
  LayoutNode* last_child = nullptr;
  LayoutNode* next = nullptr;
  LayoutNode* previous = nullptr;

  ChildRange Children() const { return ChildRange(first_child); }
  void Raise(PendingUpdate update) {
    if (pending < update) pending = update;
  }
  // The widget as the class that `widget_type` names.
  template <typename Control>
  Control* As() const {
    return static_cast<Control*>(widget);
  }
};

using NodePtr = WatchPtr<LayoutNode>;
using ItemPtr = WatchPtr<LayoutItem>;
