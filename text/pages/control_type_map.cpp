#include "text/pages/control_type_map.h"

#include "engine/forms/question_value.h"
#include "engine/page_history.h"
#include "engine/security/drive_security.h"
#include "engine/security/passwords.h"
#include "engine/settings/save.h"
#include "text/controls/text_date.h"
#include "text/controls/text_info.h"
#include "text/controls/text_label.h"
#include "text/controls/text_numeric.h"
#include "text/controls/text_ordered_list.h"
#include "text/controls/text_page_menu.h"
#include "text/controls/text_string.h"
#include "text/controls/text_submenu.h"
#include "text/controls/text_time.h"
#include "text/pages/text_application.h"
#include "text/password/text_password.h"

namespace {

using Kind = TextReport::Kind;

const CONTROL_INFO& RecordOf(TextObject& sender) { return static_cast<TextControl&>(sender).control; }

bool IsValue(const TextReport* report, Kind kind) {
  return report && report->kind == kind && report->variable_id < GetVariableCount();
}

void TextPageMenuSelected(void*, TextObject&, const TextReport* report) {
  if (!report || report->kind != Kind::PageChoice) return;
  TextApplication::Running().GoToPage(report->index, TextNavigation::ByTab);
  ClearPageHistory();
}

void TextSubmenuSelected(void*, TextObject& sender, const TextReport* report) {
  if (!report || report->kind != Kind::PageJump) return;
  TextApplication& application = TextApplication::Running();
  if (!application.GoToPage(report->index, TextNavigation::ByReference)) return;
  if (const uint16_t question = RecordOf(sender).TargetQuestionId) application.CurrentPage()->FocusQuestion(question);
}

void TextValueChanged(void*, TextObject& sender, const TextReport* report) {
  if (!IsValue(report, Kind::Value)) return;
  if (!EFI_ERROR(CacheWriteValue(report->variable_id, report->offset, report->width, report->value))) {
    NoteUserChange(RecordOf(sender));
  }
  if (report->variable_id == VARIABLE_ID_LANGUAGE) {
    CacheWriteValueQuiet(report->variable_id, report->offset, report->width, report->value);
  }
  if (RecordOf(sender).Has(kControlResetRequired)) gSettingsModified = true;
}

void StorePassword(const CONTROL_INFO& control, const TextReport& report) {
  const std::u16string_view padded(static_cast<const char16_t*>(report.value), report.width / sizeof(char16_t));
  const std::u16string_view text = padded.substr(0, padded.find(u'\0'));
  // A drive's password goes to the drive or nowhere.
  if (SetHddPasswordFromControl(control, text) != EFI_UNSUPPORTED) return;
  const SecretBuffer stored = IsEncodedPasswordControl(control) ? CopyAndEncodePassword(text, report.width)
                                                                : SecretBuffer::CopyOf(ElementBytes(padded));
  if (stored && !EFI_ERROR(CacheWriteValue(report.variable_id, report.offset, stored.size(), stored.data()))) {
    NoteUserChange(control);
  }
}

void TextPasswordChanged(void*, TextObject& sender, const TextReport* report) {
  if (!IsValue(report, Kind::Password)) return;
  StorePassword(RecordOf(sender), *report);
  if (RecordOf(sender).Has(kControlResetRequired)) gSettingsModified = true;
}

template <class T>
std::unique_ptr<TextControl> Make() {
  return std::make_unique<T>();
}

struct ControlClass {
  ControlType type;
  std::unique_ptr<TextControl> (*create)();
  TextCallback callback = nullptr;
};

constexpr ControlClass TextControlTypeMap[] = {
    {ControlType::PageMenu, Make<TextPageMenu>, TextPageMenuSelected},
    {ControlType::Ref, Make<TextSubmenu>, TextSubmenuSelected},
    {ControlType::Label, Make<TextLabel>},
    {ControlType::Text, Make<TextInfo>},
    {ControlType::String, Make<TextString>, TextValueChanged},
    {ControlType::Date, Make<TextDate>},
    {ControlType::Time, Make<TextTime>},
    {ControlType::OneOf, Make<TextSelection>, TextValueChanged},
    {ControlType::Checkbox, Make<TextSelection>, TextValueChanged},
    {ControlType::Subtitle, Make<TextArea>},
    {ControlType::Numeric, Make<TextNumeric>, TextValueChanged},
    {ControlType::OrderedList, Make<TextOrderedList>, TextValueChanged},
    {ControlType::Password, Make<TextPassword>, TextPasswordChanged},
    {ControlType::Action, Make<TextActionItem>},
    {ControlType::ResetButton, Make<TextResetButton>},
};

}  // namespace

std::unique_ptr<TextControl> CreateTextControl(ControlType type, TextFrame& frame) {
  for (const ControlClass& row : TextControlTypeMap) {
    if (row.type != type) continue;
    std::unique_ptr<TextControl> control = row.create();
    if (row.callback) control->SetCallback(&frame, row.callback);
    return control;
  }
  return nullptr;
}
