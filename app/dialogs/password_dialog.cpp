#include "app/dialogs/password_dialog.h"

#include "app/binding/item_values.h"
#include "app/binding/refresh.h"
#include "app/dialogs/dialog_look.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/password_change.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/template.h"
#include "engine/control_info.h"
#include "engine/message_templates.h"
#include "gui/controls/edit_box.h"
#include "text/dialogs/secret_text.h"

namespace {

void OnPasswordDialogOk();

enum : StyleId {
  kFrame = 24,
  kBackdrop = 25,
  kBand = 26,
  kTitle = 27,
  kCurrentLabel = 30,
  kCurrentField = 31,
  kNewLabel = 33,
  kNewField = 34,
  kConfirmationLabel = 36,
  kConfirmationField = 37,
  kOk = 38,
  kCancel = 39,
};

constexpr LayoutTemplateEntry Field(StyleId style) {
  return Widget(WidgetType::EditBox, style, kFrame)
      .Kind(LayoutItemKind::PasswordField)
      .Value(ValueKind::Password, ConstraintKind::TextLimits)
      .Reports();
}

// Fields and buttons are siblings, so that Enter, Tab and the arrows all lead from the last field on to Ok.
constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::PasswordDialog),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    Label(kTitle, kFrame, Str::EnterPassword),
    Label(kCurrentLabel, kFrame, Str::EnterCurrentPassword),
    Field(kCurrentField),
    Label(kNewLabel, kFrame, Str::CreateNewPassword),
    Field(kNewField),
    Label(kConfirmationLabel, kFrame, Str::ConfirmNewPassword),
    Field(kConfirmationField),
    Button(kOk, kFrame, Str::Ok, OnPasswordDialogOk),
    Button(kCancel, kFrame, Str::Cancel, OnPasswordDialogCancel),
};

constexpr int32_t kTextSize = 15;
constexpr auto LabelStyle() { return Box(200, 0, 256, 30) + theme::Line(kTextSize); }
constexpr auto FieldStyle() { return Box(456, 0, 280, 30) + theme::Field(kTextSize); }

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::FullScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(350)),
    Style(kTitle, At(200, 244), theme::DialogText(600, 25)),
    Style(kCurrentLabel, LabelStyle()),
    Style(kCurrentField, FieldStyle()),
    Style(kNewLabel, LabelStyle()),
    Style(kNewField, FieldStyle()),
    Style(kConfirmationLabel, LabelStyle()),
    Style(kConfirmationField, FieldStyle()),
    Style(kOk, theme::DialogButton(500, 526, 100, 36)),
    Style(kCancel, theme::DialogButton(636, 526, 100, 36)));
// clang-format on

struct Row {
  StyleId label;
  StyleId field;
};
constexpr Row kRows[] = {
    {kCurrentLabel, kCurrentField}, {kNewLabel, kNewField}, {kConfirmationLabel, kConfirmationField}};
constexpr int32_t kFirstRowTop = 350;
constexpr int32_t kRowPitch = 40;

ItemPtr gQuestion;

LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gPasswordDialogPage, style); }

// Null once the question's form is gone.
const CONTROL_INFO* QuestionControl() {
  return gQuestion && gQuestion->control && gQuestion->control->Handle ? gQuestion->control : nullptr;
}

void SetupPasswordDialog(const LayoutItem& question) {
  if (!IsPasswordSet(*question.control)) {
    FreeLayoutTree(Part(kCurrentLabel));
    FreeLayoutTree(Part(kCurrentField));
  }
  int32_t top = kFirstRowTop;
  for (const Row& row : kRows) {
    if (!Part(row.field)) continue;
    BindNodeToQuestion(*Part(row.field), question);
    for (const StyleId style : {row.label, row.field}) AddNodeProperties(*Part(style), Set(Property::Top, top));
    top += kRowPitch;
  }
}

CEditBox* FindField(StyleId style) { return Part(style) ? Part(style)->As<CEditBox>() : nullptr; }

// The fields hold the only copy of what was typed.
std::u16string_view TypedText(StyleId field) { return FindField(field) ? FindField(field)->GetText() : u""; }

void ClearPasswordFields() {
  for (const Row& row : kRows) {
    if (CEditBox* field = FindField(row.field)) field->SetValueData(ValueData::FromText(u""));
  }
}

// The main page comes first: the question's owner may show a page or a dialog of its own.
void ChangePassword(std::u16string_view text) {
  ReturnToMainPage();
  const CONTROL_INFO* question = QuestionControl();
  if (!question) return;
  if (!StorePassword(*question, text)) {
    return AskToConfirm(Messages::Make(Str::Error, Str::PasswordNotChanged), MessageBoxAction::RetryPassword);
  }
  RefreshAfterItemEvent();
}

void OnPasswordDialogOk() {
  const CONTROL_INFO* question = QuestionControl();
  if (!question) return OnPasswordDialogCancel();
  const TypedPasswords typed = {TypedText(kCurrentField), TypedText(kNewField), TypedText(kConfirmationField)};
  const SecretText replacement(typed.replacement.size(), typed.replacement);
  if (!replacement) return;
  const PasswordCheck result = CheckPasswordChange(*question, typed);
  ClearPasswordFields();
  switch (result) {
    case PasswordCheck::Accepted:
      return ChangePassword(replacement.View());
    case PasswordCheck::AskToClear:
      return AskToConfirm(Messages::kClearOldPassword, MessageBoxAction::ClearPassword);
    case PasswordCheck::Invalid:
      return AskToConfirm(Messages::kInvalidPassword, MessageBoxAction::RetryPassword);
    case PasswordCheck::WrongCurrentPassword:
      return AskToConfirm(Messages::Make(Str::Error, Str::InvalidCurrentPassword), MessageBoxAction::RetryPassword);
  }
}

}  // namespace

void BuildPasswordDialogPage() { RebuildLayoutTree(gPasswordDialogPage, kTemplate, kStyles); }

void OpenPasswordDialog(LayoutItem& question) {
  gQuestion = &question;
  ReopenPasswordDialog();
}

void ReopenPasswordDialog() {
  if (!QuestionControl()) return ReturnToMainPage();
  BuildPasswordDialogPage();
  SetupPasswordDialog(*gQuestion);
  ShowLayoutPage(gPasswordDialogPage);
}

void OnPasswordDialogCancel() {
  ClearPasswordFields();
  ReturnToMainPage();
}

void ClearDialogPassword() { ChangePassword({}); }
