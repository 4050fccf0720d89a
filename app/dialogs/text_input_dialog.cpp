#include "app/dialogs/text_input_dialog.h"

#include <algorithm>

#include "app/dialogs/dialog_look.h"
#include "app/dialogs/message_box.h"
#include "app/layout/layout_tree.h"
#include "app/layout/template.h"
#include "engine/hii/hii_strings.h"
#include "gui/controls/control.h"
#include "resources/strings.h"

namespace {

enum : StyleId { kFrame = 36864, kBackdrop, kBand, kTitle = 36868, kPrompt, kField, kOk, kCancel };

LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gTextInputPage, style); }

void CloseTextInputDialog() { EndModalDialog(); }

void OnTextInputOk() {
  Part(kField)->widget->OnKeyAction(KEY_ACTION_SELECT);
  CloseTextInputDialog();
}

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    Label(kTitle, kFrame, Str::TextInputTitle),
    Label(kPrompt, kFrame, Str::TextInputPrompt),
    Widget(WidgetType::EditBox, kField, kFrame)
        .Kind(LayoutItemKind::TextInput)
        .Value(ValueKind::Text, ConstraintKind::TextLimits)
        .Handler(CloseTextInputDialog),
    Button(kOk, kFrame, Str::Ok, OnTextInputOk),
    Button(kCancel, kFrame, Str::Cancel, CloseTextInputDialog),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::TallScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(400)),
    Style(kTitle, At(222, 239), dialog_look::Heading(512)),
    Style(kPrompt, At(222, 275), dialog_look::Body(512)),
    Style(kField, Box(222, 475, 522, 30), theme::Field(theme::kLarge), Set(Property::FontKey, &theme::kDialogFont)),
    Style(kOk, theme::DialogButton(470, 526)),
    Style(kCancel, theme::DialogButton(610, 526)));
// clang-format on

void BuildTextInputPage() { RebuildLayoutTree(gTextInputPage, kTemplate, kStyles); }

}  // namespace

void ShowTextInputDialog(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* text,
                         size_t max_length) {
  if (!text || !CanShowDialogs()) return;
  max_length = std::min<size_t>(max_length, UINT16_MAX);
  BuildTextInputPage();
  if (package) {
    SetNodeText(Part(kTitle), HiiText(package, title));
    SetNodeText(Part(kPrompt), HiiText(package, prompt));
  }
  const ItemPtr field = &Part(kField)->item;
  field->data.entry = ValueData::FromText({text, std::find(text, text + max_length, u'\0')});
  field->data.parameter = static_cast<uint32_t>(max_length);
  ShowLayoutPage(gTextInputPage);
  RunModalDialog();

  // The entry changes only when the field is committed.
  if (field) text[field->data.entry.Text().copy(text, max_length)] = u'\0';
  FreeLayoutTree(gTextInputPage);
  ReturnToMainPage();
}
