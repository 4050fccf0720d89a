#include "engine/forms/form_parser.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/forms/question_scope.h"
#include "engine/hii/form_browser.h"
#include "engine/service_dialogs.h"
#include "platform/base/debug.h"

namespace {

constexpr size_t kMaxControlsPerPage = 0xFFFD;

struct StatementKind {
  uint8_t code;
  ControlType type;
  size_t minimum_length;
};

constexpr StatementKind kStatementKinds[] = {
    {EFI_IFR_ONE_OF_OP, ControlType::OneOf, sizeof(EFI_IFR_NUMERIC)},
    {EFI_IFR_CHECKBOX_OP, ControlType::Checkbox, sizeof(EFI_IFR_CHECKBOX)},
    {EFI_IFR_NUMERIC_OP, ControlType::Numeric, sizeof(EFI_IFR_NUMERIC)},
    {EFI_IFR_SUBTITLE_OP, ControlType::Subtitle, sizeof(EFI_IFR_STATEMENT)},
    {EFI_IFR_TEXT_OP, ControlType::Text, sizeof(EFI_IFR_STATEMENT)},
    {EFI_IFR_REF_OP, ControlType::Ref, sizeof(EFI_IFR_QUESTION)},
    {EFI_IFR_PASSWORD_OP, ControlType::Password, sizeof(EFI_IFR_PASSWORD)},
    {EFI_IFR_STRING_OP, ControlType::String, offsetof(EFI_IFR_STRING, Flags)},
    {EFI_IFR_ACTION_OP, ControlType::Action, sizeof(EFI_IFR_QUESTION)},
    {EFI_IFR_RESET_BUTTON_OP, ControlType::ResetButton, sizeof(EFI_IFR_RESET_BUTTON)},
    {EFI_IFR_DATE_OP, ControlType::Date, sizeof(EFI_IFR_DATE_TIME)},
    {EFI_IFR_TIME_OP, ControlType::Time, sizeof(EFI_IFR_DATE_TIME)},
    {EFI_IFR_ORDERED_LIST_OP, ControlType::OrderedList, offsetof(EFI_IFR_ORDERED_LIST, Flags)},
    {EFI_IFR_INCONSISTENT_IF_OP, ControlType::InconsistentIf, sizeof(EFI_IFR_CHECK_IF)},
    {EFI_IFR_NO_SUBMIT_IF_OP, ControlType::NoSubmitIf, sizeof(EFI_IFR_CHECK_IF)},
    {EFI_IFR_RULE_OP, ControlType::Rule, sizeof(EFI_IFR_RULE)},
    {EFI_IFR_LOCKED_OP, ControlType::Placeholder, 0},
    {EFI_IFR_MODAL_TAG_OP, ControlType::Placeholder, 0},
};

const StatementKind* FindStatementKind(IfrOp op) {
  const auto kind = std::ranges::find(kStatementKinds, op.Code(), &StatementKind::code);
  return kind == std::end(kStatementKinds) ? nullptr : kind;
}

uint16_t FindOrAddPageId(const PAGE_ID_INFO& id) {
  auto found = std::ranges::find(gPageIds, id);
  if (found == gPageIds.end()) found = gPageIds.insert(found, id);
  return found - gPageIds.begin();
}

// A form map takes its title from the standard method, or else from its first.
void ReadFormMapMethods(IfrOp op, PAGE_INFO& page) {
  constexpr size_t kMethodSize = sizeof(EFI_IFR_FORM_MAP_METHOD);
  for (size_t offset = sizeof(EFI_IFR_FORM_MAP); offset + kMethodSize <= op.Length(); offset += kMethodSize) {
    const auto method = op.As<EFI_IFR_FORM_MAP_METHOD>(offset);
    const bool standard = EFI_GUID(method.MethodIdentifier) == kStandardFormMethod;
    if (standard || offset == sizeof(EFI_IFR_FORM_MAP)) page.Title = method.MethodTitle;
    if (!standard) continue;
    page.Flags |= kPageStandardMap;
    return;
  }
}

// One pass over the opcodes, in which every statement of a form becomes a control.
class FormSetWalk {
 public:
  explicit FormSetWalk(FORM_SET_ITEM& item)
      : item_(item),
        stores_(item),
        page_id_(FindOrAddPageId({item.Package->FormSetGuid(), item.Package->Class(), item.Package->Subclass()})) {}

  std::vector<ParsedForm> Run() {
    std::vector<IfrOp> open;
    IfrOp op = item_.Package->FormSet();
    do {
      if (op.IsEnd()) {
        Close(open.back());
        open.pop_back();
      } else if (!Visit(op)) {
        op = op.NextSibling();
        continue;
      } else if (op.HasScope()) {
        open.push_back(op);
      }
      op = op.Next();
    } while (op && !open.empty());
    return std::move(forms_);
  }

 private:
  // True when the walk is to go on inside the opcode's scope.
  bool Visit(IfrOp op) {
    if (op.IsVisibilityCondition()) {
      if (!condition_ && op.HasScope()) condition_ = op;
    } else if (op.IsForm()) {
      if (!form_ && op.HasScope()) OpenForm(op);
    } else if (const StatementKind* kind = FindStatementKind(op)) {
      if (form_ && op.Length() >= kind->minimum_length) AddStatement(op, kind->type);
      return op.Code() == EFI_IFR_SUBTITLE_OP;
    } else {
      stores_.AddVarStore(op);
    }
    return true;
  }

  void Close(IfrOp scope) {
    if (scope == condition_) condition_ = {};
    if (scope != form_) return;
    form_ = {};
    if (Form().controls.size() > kMaxControlsPerPage) ShowUnrecoverableError(u"Reached LVX Maximum supported Controls");
  }

  ParsedForm& Form() { return forms_.back(); }

  void OpenForm(IfrOp op) {
    form_ = op;
    locked_ = false;
    PAGE_INFO& page = forms_.emplace_back().page;
    page.Handle = item_.Handle;
    page.PageIdIndex = page_id_;
    page.FormId = op.As<EFI_IFR_FORM>().FormId;
    page.Title = GetIfrTitleToken(op);
    if (op.Code() == EFI_IFR_FORM_MAP_OP) ReadFormMapMethods(op, page);
  }

  CONTROL_INFO& AddControl(ControlType type, IfrOp op, IfrOp condition) {
    CONTROL_INFO& control = Form().controls.emplace_back();
    control.Handle = item_.Handle;
    control.Type = type;
    control.Flags = kControlValid | (locked_ ? kControlReadOnly : 0);
    control.ControlTag = Form().controls.size();
    control.IfrOp = op.Address();
    control.Condition = condition.Address();
    control.IfrStorage = item_.Package;
    return control;
  }

  void AddStatement(IfrOp op, ControlType type) {
    if (op.IsCheckCondition()) {
      AddControl(type, {}, op);
    } else if (type == ControlType::Rule) {
      AddControl(type, op, op.Next()).QuestionId = op.As<EFI_IFR_RULE>().RuleId;
    } else if (type == ControlType::Placeholder) {
      locked_ |= op.Code() == EFI_IFR_LOCKED_OP;
      if (op.Code() == EFI_IFR_MODAL_TAG_OP) Form().page.Flags |= kPageModal;
      AddControl(type, op, condition_);
    } else {
      AddShownStatement(op, type);
    }
  }

  void AddShownStatement(IfrOp op, ControlType type) {
    CONTROL_INFO& control = AddControl(type, op, condition_);
    control.Prompt = op.As<EFI_IFR_STATEMENT>().Prompt;
    control.Help = GetIfrHelpToken(op);
    // The scope of a subtitle holds other statements, which say nothing about it.
    if (type == ControlType::Subtitle) return;

    ParseQuestionScope(control);
    if (type == ControlType::Checkbox) control.Type = GetCheckboxControlType(control);
    if (type == ControlType::ResetButton) control.QuestionId = op.As<EFI_IFR_RESET_BUTTON>().DefaultId;
    if (type == ControlType::Ref) {
      control.TargetQuestionId = op.As<EFI_IFR_REF>().QuestionId;
    } else if (op.IsQuestion()) {
      control.VariableId = stores_.MapQuestionVariable(op);
    }
    if (Form().page.Has(kPageStandardMap) && HasMappedExpressions(op)) control.Flags |= kControlMapped;

    for (IfrOp inner : op.Scope()) {
      if (inner.IsCheckCondition()) AddControl(FindStatementKind(inner)->type, {}, inner);
    }
  }

  FORM_SET_ITEM& item_;
  VarStoreMap stores_;
  uint16_t page_id_;
  std::vector<ParsedForm> forms_;
  IfrOp form_;
  IfrOp condition_;  // the outermost open one, which may stand around the whole form
  bool locked_ = false;
};

bool LeadsToFirstForm(const std::vector<ParsedForm>& forms, size_t position) {
  for (size_t steps = 0; steps < forms.size() && position != 0; ++steps) position = *forms[position].parent;
  return position == 0;
}

// A form hangs below the last form that refers to it; below the first form when none does, or that makes a ring.
void BuildFormLinkTable(ParsedFormSet& parsed, const EFI_GUID& form_set) {
  std::vector<ParsedForm>& forms = parsed.forms;
  for (size_t position = 1; position < forms.size(); ++position) forms[position].parent = 0;
  for (size_t position = 0; position < forms.size(); ++position) {
    for (const CONTROL_INFO& control : forms[position].controls) {
      if (control.Type != ControlType::Ref) continue;
      const EFI_GUID target_set = IfrOp(control.IfrOp).As<EFI_IFR_REF>().FormSetId;
      if (target_set != EFI_GUID{} && target_set != form_set) continue;
      const size_t target = parsed.LookupFormPage(control.IfrOp, position).value_or(0);
      if (target != 0 && target != position) forms[target].parent = position;
    }
  }
  for (size_t position = 1; position < forms.size(); ++position) {
    if (!LeadsToFirstForm(forms, position)) forms[position].parent = 0;
  }
}

bool IsStaticFormSet(const EFI_GUID& form_set) {
  return std::ranges::any_of(gSetupData.Pages, [&](const PageTemplate& page) {
    return gSetupData.PageIds[page.Page.PageIdIndex].FormSet == form_set;
  });
}

// Decides where the first page of another driver's form set is listed.
EFI_STATUS MarkTopLevelDriverPage(const EFI_IFR_FORM_SET& form_set, PAGE_INFO& page) {
  const auto is = [guid = form_set.Guid, class_guid = form_set.ClassGuid](const EFI_GUID& wanted) {
    return guid == wanted || class_guid == wanted;
  };
  const bool on_request_only = is(kDriverHealthFormSetClass) || is(kUserCredentialFormSetClass);
  page.Title = form_set.FormSetTitle;
  if (gSendFormHandles.empty()) {
    page.Flags |= kPageUnlisted | (on_request_only ? 0 : kPageDynamic);
    return on_request_only ? EFI_ABORTED : EFI_SUCCESS;
  }
  if (gSendFormGuid ? !is(*gSendFormGuid) : on_request_only) page.Flags |= kPageUnlisted;
  return EFI_SUCCESS;
}

EFI_STATUS CheckFormSet(IfrOp form_set) {
  const auto header = form_set.As<EFI_IFR_FORM_SET>();
  const EFI_GUID class_guid = header.ClassGuid;
  if (class_guid != kPlatformSetupFormSetClass && class_guid != kDriverHealthFormSetClass) return EFI_ABORTED;
  for (IfrOp op : form_set.Scope()) {
    if (op.Code() != EFI_IFR_FORM_MAP_OP) continue;
    if (op.Length() >= sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD)) continue;
    DebugPrint("Setup: skipped the malformed form set %g\n", EFI_GUID(header.Guid));
    return EFI_INVALID_PARAMETER;
  }
  return EFI_SUCCESS;
}

}  // namespace

std::optional<size_t> ParsedFormSet::LookupFormPage(IfrOp reference, size_t from) const {
  const EFI_FORM_ID form_id = reference.As<EFI_IFR_REF>().FormId;
  if (form_id == 0) return from;
  const auto form = std::ranges::find_if(forms, [&](const ParsedForm& each) { return each.page.FormId == form_id; });
  return form == forms.end() ? std::nullopt : std::optional<size_t>(form - forms.begin());
}

ParsedFormSet ParseFormSet(FORM_SET_ITEM& item) {
  item.Parsed = true;
  ParsedFormSet parsed{CheckFormSet(item.Package->FormSet()), {}};
  if (EFI_ERROR(parsed.status)) return parsed;

  parsed.forms = FormSetWalk(item).Run();
  BuildFormLinkTable(parsed, item.Package->FormSetGuid());
  if (!parsed.forms.empty() && !IsStaticFormSet(item.Package->FormSetGuid())) {
    parsed.status = MarkTopLevelDriverPage(item.Package->FormSet().As<EFI_IFR_FORM_SET>(), parsed.forms.front().page);
  }
  return parsed;
}
