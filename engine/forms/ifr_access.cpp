#include "engine/forms/ifr_access.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/forms/expression.h"
#include "engine/forms/live_controls.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data.h"
#include "resources/strings.h"

namespace {

enum class Limit { Minimum, Maximum, Step };

size_t NumericWidth(IfrOp op) { return size_t{1} << (op.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE); }

uint64_t NumericLimit(IfrOp op, Limit limit) {
  if (op.Code() != EFI_IFR_NUMERIC_OP) return 0;
  return op.Number(sizeof(EFI_IFR_NUMERIC) + static_cast<size_t>(limit) * NumericWidth(op), NumericWidth(op));
}

IfrValueType OptionValueType(IfrOp option) {
  const uint8_t type = option.As<EFI_IFR_ONE_OF_OPTION>().Type;
  return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? IfrValueType{type, static_cast<uint8_t>(1 << type)} : IfrValueType{};
}

// Only the outermost SUPPRESS_IF around an option counts.
std::vector<IfrOp> CollectIfrOptions(const CONTROL_INFO& control) {
  std::vector<IfrOp> options;
  IfrOp suppress_end;
  bool suppressed = false;
  for (IfrOp op : IfrOp(control.IfrOp).Scope()) {
    if (!op.IsBefore(suppress_end)) {
      suppressed = op.Code() == EFI_IFR_SUPPRESS_IF_OP && IsConditionTrue(control, op);
      if (op.Code() == EFI_IFR_SUPPRESS_IF_OP) suppress_end = op.NextSibling();
    }
    if (op.Code() == EFI_IFR_ONE_OF_OPTION_OP && !suppressed) options.push_back(op);
  }
  return options;
}

bool IsValueTest(IfrOp op) { return op.Code() == EFI_IFR_EQ_ID_VAL_OP || op.Code() == EFI_IFR_EQ_ID_VAL_LIST_OP; }

bool HidesOrGrays(IfrOp op) { return op.Code() == EFI_IFR_SUPPRESS_IF_OP || op.Code() == EFI_IFR_GRAY_OUT_IF_OP; }

IfrOp FirstValueTest(IfrOp condition) {
  for (IfrOp op : condition.Scope()) {
    if (IsValueTest(op)) return op;
  }
  return {};
}

uint32_t TestedVariable(const CONTROL_INFO& control, IfrOp condition) {
  if (!HidesOrGrays(condition)) return 0;
  IfrOp test = condition.Next();
  if (test.Code() == EFI_IFR_NOT_OP) test = test.Next();
  const PAGE_INFO* page = GetPageInfo(control.PageIndex);
  if (!IsValueTest(test) || !page) return 0;
  const CONTROL_INFO* question = FindQuestionFromPage(*page, test.As<EFI_IFR_EQ_ID_VAL>().QuestionId);
  return question ? question->VariableId : 0;
}

const SPECIAL_GUID_INFO* FindSpecialGuid(uint32_t variable_id) {
  const VARIABLE_INFO* variable = GetVariableInfo(variable_id);
  if (!variable) return nullptr;
  const auto found = std::ranges::find(gSetupData.SpecialGuids, variable->Guid, &SPECIAL_GUID_INFO::Guid);
  return found == gSetupData.SpecialGuids.end() ? nullptr : &*found;
}

}  // namespace

EFI_STRING_ID GetIfrHelpToken(IfrOp op) {
  const bool has_help = op.IsQuestion() || op.Code() == EFI_IFR_RESET_BUTTON_OP || op.Code() == EFI_IFR_TEXT_OP;
  return has_help ? op.As<EFI_IFR_STATEMENT>().Help : 0;
}

EFI_STRING_ID GetIfrPromptToken(IfrOp op) {
  return op.IsQuestion() || op.Code() == EFI_IFR_RESET_BUTTON_OP ? op.As<EFI_IFR_STATEMENT>().Prompt : 0;
}

std::u16string GetQuestionPrompt(const CONTROL_INFO& control) {
  std::u16string prompt = HiiText(control.Handle, GetIfrPromptToken(control.IfrOp));
  prompt.erase(prompt.find_last_not_of(u' ') + 1);
  prompt.erase(0, prompt.find_first_not_of(u' '));
  return prompt;
}

EFI_STRING_ID GetIfrTitleToken(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_FORM_OP:
      return op.As<EFI_IFR_FORM>().FormTitle;
    case EFI_IFR_SUBTITLE_OP:
      return op.As<EFI_IFR_STATEMENT>().Prompt;
    case EFI_IFR_FORM_SET_OP:
      return op.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default:
      return 0;
  }
}

uint64_t GetIfrMinimum(IfrOp op) {
  if (op.Code() == EFI_IFR_PASSWORD_OP) return op.As<EFI_IFR_PASSWORD>().MinSize;
  if (op.Code() == EFI_IFR_STRING_OP) return op.As<EFI_IFR_STRING>().MinSize;
  return NumericLimit(op, Limit::Minimum);
}

uint64_t GetIfrMaximum(IfrOp op) {
  if (op.Code() == EFI_IFR_PASSWORD_OP) return op.As<EFI_IFR_PASSWORD>().MaxSize;
  if (op.Code() == EFI_IFR_STRING_OP) return op.As<EFI_IFR_STRING>().MaxSize;
  return NumericLimit(op, Limit::Maximum);
}

uint64_t GetIfrStep(IfrOp op) { return NumericLimit(op, Limit::Step); }

uint16_t GetIfrQuestionWidth(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return NumericWidth(op);
    case EFI_IFR_CHECKBOX_OP:
      return sizeof(bool);
    case EFI_IFR_DATE_OP:
      return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP:
      return sizeof(EFI_HII_TIME);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
      return std::min<uint64_t>(GetIfrMaximum(op), UINT16_MAX / sizeof(char16_t)) * sizeof(char16_t);
    default:
      return 0;
  }
}

uint16_t GetIfrValueWidth(IfrOp op) {
  if (op.Code() != EFI_IFR_ORDERED_LIST_OP) return GetIfrQuestionWidth(op);
  return op.As<EFI_IFR_ORDERED_LIST>().MaxContainers * OptionValueType(op.FindInScope(EFI_IFR_ONE_OF_OPTION_OP)).width;
}

uint16_t GetIfrVarOffset(const CONTROL_INFO& control) {
  const IfrOp op = control.IfrOp;
  const VARIABLE_INFO* variable = GetVariableInfo(control.VariableId);
  if (!op.IsQuestion() || (variable && variable->Has(kVariableNameValue))) return 0;
  return op.As<EFI_IFR_QUESTION>().VarStoreInfo;
}

namespace {

template <typename Byte>
std::span<Byte> QuestionBytesIn(const CONTROL_INFO& control, std::span<Byte> variable) {
  const size_t offset = GetIfrVarOffset(control);
  const size_t width = GetIfrValueWidth(control.IfrOp);
  if (width == 0 || offset == kNoStorageOffset || offset + width > variable.size()) return {};
  return variable.subspan(offset, width);
}

}  // namespace

ByteSpan GetQuestionBytes(const CONTROL_INFO& control, ByteSpan variable) { return QuestionBytesIn(control, variable); }

MutableByteSpan GetQuestionBytes(const CONTROL_INFO& control, MutableByteSpan variable) {
  return QuestionBytesIn(control, variable);
}

IfrOptionList GetIfrOptionList(const CONTROL_INFO& control) {
  const IfrOp op = control.IfrOp;
  const auto question = op.IsQuestion() ? op.As<EFI_IFR_QUESTION>() : EFI_IFR_QUESTION{};
  IfrOptionList list{control.Handle, {}, (question.Flags & EFI_IFR_FLAG_CALLBACK) != 0, question.QuestionId};
  if (op.Code() == EFI_IFR_CHECKBOX_OP) {
    list.handle = gEngineHiiHandle;
    list.options = {{Str::Disabled, 0}, {Str::Enabled, 1}};
    return list;
  }
  for (IfrOp option : CollectIfrOptions(control)) {
    list.options.push_back({option.As<EFI_IFR_ONE_OF_OPTION>().Option,
                            option.Number(sizeof(EFI_IFR_ONE_OF_OPTION), OptionValueType(option).width)});
  }
  return list;
}

std::optional<IfrValueType> GetIfrOptionValueType(const CONTROL_INFO& control) {
  const std::vector<IfrOp> options = CollectIfrOptions(control);
  return options.empty() ? std::nullopt : std::optional(OptionValueType(options.front()));
}

EFI_STATUS RouteActionConfig(const CONTROL_INFO& control) {
  const IfrOp op = control.IfrOp;
  if (!op) return EFI_UNSUPPORTED;
  if (op.Code() != EFI_IFR_ACTION_OP || op.Length() != sizeof(EFI_IFR_ACTION)) return EFI_SUCCESS;
  const EFI_STRING_ID id = op.As<EFI_IFR_ACTION>().QuestionConfig;
  const std::u16string configuration = id == 0 || id == kInvalidStringId ? u"" : HiiText(control.Handle, id);
  if (configuration.empty()) return EFI_SUCCESS;

  const ScopedDriverCall call(control.Handle, control.VariableId);
  const char16_t* progress = nullptr;
  return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, configuration.c_str(), &progress);
}

SpecialConditionTest FindSpecialConditionTest(const CONTROL_INFO& control) {
  IfrOp condition = control.Condition;
  while (condition.IsBefore(control.IfrOp) && condition.IsCondition()) {
    // One that closes before the control is about its neighbours.
    if (const IfrOp after = condition.NextSibling(); after && !IfrOp(control.IfrOp).IsBefore(after)) {
      condition = after;
      continue;
    }
    const IfrOp test = HidesOrGrays(condition) ? FirstValueTest(condition) : condition;
    if (!test) break;
    const uint32_t variable_id = TestedVariable(control, condition);
    if (const SPECIAL_GUID_INFO* info = FindSpecialGuid(variable_id)) return {test, variable_id, info};
    condition = condition.Address() + ConditionPrefixLength(condition);
  }
  return {};
}

uint16_t GetControlConditionValue(const CONTROL_INFO& control, const SPECIAL_GUID_INFO** info) {
  const SpecialConditionTest special = FindSpecialConditionTest(control);
  if (info) *info = special.info;
  if (special.test.Code() == EFI_IFR_EQ_ID_VAL_OP) return special.test.As<EFI_IFR_EQ_ID_VAL>().Value;
  if (special.test.Code() == EFI_IFR_EQ_ID_VAL_LIST_OP)
    return special.test.As<uint16_t>(sizeof(EFI_IFR_EQ_ID_VAL_LIST));
  return kNotSpecial;
}

uint32_t GetConditionVariable(const CONTROL_INFO& control) { return TestedVariable(control, control.Condition); }

uint16_t GetSuppressIfValue(IfrOp scope_start, IfrOp position) {
  if (scope_start.Code() != EFI_IFR_SUPPRESS_IF_OP) return kNoSuppressValue;
  IfrOp innermost = scope_start;
  bool position_reached = false;
  for (IfrOp op : scope_start.Scope()) {
    position_reached = !op.IsBefore(position);
    if (position_reached) break;
    if (op.Code() == EFI_IFR_SUPPRESS_IF_OP) innermost = op;
  }
  const IfrOp test = position_reached ? innermost.FindInScope(EFI_IFR_EQ_ID_VAL_OP) : IfrOp();
  return test ? test.As<EFI_IFR_EQ_ID_VAL>().Value : kNoSuppressValue;
}

size_t ConditionPrefixLength(IfrOp op) {
  if (!op.IsCondition()) return 0;
  size_t length = op.Length();
  int depth = 0;
  do {
    op = op.Next();
    length += op.Length();
    depth += op.DepthChange();
  } while (op && depth > 0);
  return length;
}
