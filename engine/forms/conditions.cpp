#include "engine/forms/conditions.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/forms/expression.h"
#include "engine/hii/hii_strings.h"
#include "engine/service_dialogs.h"
#include "engine/setup_data.h"
#include "resources/strings.h"

namespace {

ControlCondition AccessCondition(uint8_t access_bits) {
  constexpr uint8_t kUserSees = 2;
  constexpr uint8_t kAdministratorOnly = 3;
  if (gAccessLevel != AccessLevel::User) return ControlCondition::None;
  if (access_bits == kAdministratorOnly) return ControlCondition::Suppressed;
  return access_bits == kUserSees ? ControlCondition::GrayedOut : ControlCondition::None;
}

// A form-map question has no value of its own: READ computes it from other storage, and WRITE passes it on.
void RunMappedExpressions(const CONTROL_INFO& control) {
  for (IfrOp op : IfrOp(control.IfrOp).Scope()) {
    if (op.Code() == EFI_IFR_READ_OP) {
      const EXPRESSION_VALUE value = EvaluateMapExpression(op.Next(), control);
      if (value.Type != EFI_IFR_TYPE_UNDEFINED)
        SetExpressionQuestionValue(control.QuestionId, control.PageIndex, value);
    } else if (op.Code() == EFI_IFR_WRITE_OP) {
      EvaluateMapExpression(op.Next(), control);
    } else if (op.Code() == EFI_IFR_DEFAULT_OP && op.Next().Code() == EFI_IFR_VALUE_OP) {
      EvaluateMapExpression(op.Next().Next(), control);
    }
  }
}

// The scopes that are open at the control's opcode, from its outermost condition inwards.
std::vector<IfrOp> EnclosingScopes(const CONTROL_INFO& control) {
  std::vector<IfrOp> open;
  for (IfrOp op = control.Condition; op.IsBefore(control.IfrOp); op = op.Next()) {
    if (op.HasScope()) open.push_back(op);
    if (op.IsEnd() && !open.empty()) open.pop_back();
  }
  return open;
}

ControlCondition FormCondition(const CONTROL_INFO& control) {
  if (const IfrOp check = control.Condition; check.IsCheckCondition()) {
    if (!IsConditionTrue(control, check)) return ControlCondition::None;
    return check.Code() == EFI_IFR_NO_SUBMIT_IF_OP ? ControlCondition::NoSubmit : ControlCondition::Inconsistent;
  }
  ControlCondition result = ControlCondition::None;
  for (IfrOp scope : EnclosingScopes(control)) {
    if (!scope.IsVisibilityCondition() || !IsConditionTrue(control, scope)) continue;
    if (scope.Code() != EFI_IFR_GRAY_OUT_IF_OP) return ControlCondition::Suppressed;
    result = ControlCondition::GrayedOut;
  }
  return result;
}

bool ReportFailedCheck(const PAGE_INFO& page, ControlType type, ControlCondition failed, EFI_STRING_ID title) {
  for (const CONTROL_INFO* control : page.Controls) {
    if (control->Type != type || CheckControlCondition(*control) != failed) continue;
    const EFI_STRING_ID error = IfrOp(control->Condition).As<EFI_IFR_CHECK_IF>().Error;
    ShowServiceMessage(HiiText(title), HiiText(control->Handle, error));
    return true;
  }
  return false;
}

}  // namespace

ControlCondition CheckControlCondition(const CONTROL_INFO& control) {
  if (control.Has(kControlMapped)) RunMappedExpressions(control);
  return control.AccessBits() ? AccessCondition(control.AccessBits()) : FormCondition(control);
}

bool CheckInconsistentIf(const PAGE_INFO& page) {
  return ReportFailedCheck(page, ControlType::InconsistentIf, ControlCondition::Inconsistent, Str::InconsistencyError);
}

bool CheckNoSubmitIf() {
  return std::ranges::any_of(gPages, [](const auto& page) {
    return ReportFailedCheck(*page, ControlType::NoSubmitIf, ControlCondition::NoSubmit, Str::SubmitError);
  });
}
