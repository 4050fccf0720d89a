#include "engine/forms/expression.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "engine/forms/operand_stack.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/guards.h"
#include "platform/base/strings.h"

namespace {

// Rules can refer to each other, and maps can nest.
constexpr int kMaxNesting = 16;
constexpr int kMaxSteps = 0x10000;

size_t NumberWidth(const CONTROL_INFO& question) {
  return std::min<size_t>(GetIfrQuestionWidth(question.IfrOp), sizeof(uint64_t));
}

EXPRESSION_VALUE NumberOf(const CONTROL_INFO* question) {
  if (!question) return {EFI_IFR_TYPE_NUM_SIZE_64, 0, {}};
  const bool checkbox = IfrOp(question->IfrOp).Code() == EFI_IFR_CHECKBOX_OP;
  return {checkbox ? EFI_IFR_TYPE_BOOLEAN : EFI_IFR_TYPE_NUM_SIZE_64,
          CacheReadNumber(question->VariableId, GetIfrVarOffset(*question), NumberWidth(*question)),
          {}};
}

bool IsStringQuestion(const CONTROL_INFO* question) { return question && question->Type == ControlType::String; }

EXPRESSION_VALUE TextOf(const CONTROL_INFO& question) {
  std::vector<uint8_t> field(GetIfrQuestionWidth(question.IfrOp));
  CacheReadValue(question.VariableId, GetIfrVarOffset(question), field.size(), field.data());
  return {EFI_IFR_TYPE_STRING, 0, Ucs2FieldText(field)};
}

const PAGE_INFO* LivePage(uint32_t page_index) {
  const PAGE_INFO* page = GetPageInfo(page_index);
  return page && page->Handle ? page : nullptr;
}

bool IsFirstPageOfFormSet(const PAGE_INFO& page) {
  return page.Handle && (page.ParentPageIndex == 0 || page.Has(kPageDynamic));
}

bool IsCheck(const CONTROL_INFO& control) {
  return control.Type == ControlType::InconsistentIf || control.Type == ControlType::NoSubmitIf;
}

// The walk that both kinds of expression share.
class Evaluator {
 public:
  explicit Evaluator(const CONTROL_INFO& control) : control_(control) {}
  virtual ~Evaluator() = default;

  OperandStack& Stack() { return stack_; }

  // An expression ends at `end`, at the first statement, or at an END that none of its own opcodes asked for.
  void Run(IfrOp op, IfrOp end = {}) {
    const ScopedValue nested(nesting_, nesting_ + 1);
    if (nesting_ > kMaxNesting) stack_.Fail(EFI_UNSUPPORTED);
    for (int depth = 0; !stack_.Failed() && op != end && (op.IsExpression() || (op.IsEnd() && depth > 0));) {
      if (++steps_ > kMaxSteps || (!op.IsEnd() && !Apply(op))) stack_.Fail(EFI_UNSUPPORTED);
      // A MAP's scope holds its pairs, which it has dealt with itself.
      const bool is_map = op.Code() == EFI_IFR_MAP_OP;
      if (!is_map) depth += op.DepthChange();
      op = is_map ? op.NextSibling() : op.Next();
    }
  }

 protected:
  // False for an opcode that this kind of expression does not have.
  virtual bool Apply(IfrOp op) = 0;

  EXPRESSION_VALUE QuestionValue(EFI_QUESTION_ID question_id, uint32_t page_index) {
    EXPRESSION_VALUE value;
    stack_.Fail(GetExpressionQuestionValue(question_id, page_index, value));
    return value;
  }
  EXPRESSION_VALUE QuestionValue(EFI_QUESTION_ID question_id) { return QuestionValue(question_id, control_.PageIndex); }

  const CONTROL_INFO& control_;
  OperandStack stack_;

 private:
  int nesting_ = 0;
  int steps_ = 0;
};

class ConditionEvaluator final : public Evaluator {
 public:
  using Evaluator::Evaluator;

 private:
  bool Apply(IfrOp op) override {
    return ApplyReference(op) || ApplyConstant(op, stack_) || ApplyLogicOperator(op, stack_) ||
           ApplyBinaryOperator(op, stack_) || ApplyStringOperator(op, stack_);
  }

  bool ApplyReference(IfrOp op) {
    const auto id = op.As<uint16_t>(sizeof(EFI_IFR_OP_HEADER));
    switch (op.Code()) {
      case EFI_IFR_EQ_ID_VAL_OP:
        stack_.PushBoolean(QuestionValue(id).Number == op.As<EFI_IFR_EQ_ID_VAL>().Value);
        break;
      case EFI_IFR_EQ_ID_ID_OP:
        stack_.PushBoolean(AreQuestionsEqual(id, op.As<EFI_IFR_EQ_ID_ID>().QuestionId2));
        break;
      case EFI_IFR_EQ_ID_VAL_LIST_OP:
        stack_.PushBoolean(IsInList(static_cast<uint16_t>(QuestionValue(id).Number), op));
        break;
      case EFI_IFR_QUESTION_REF1_OP:
        stack_.Push(QuestionValue(id));
        break;
      case EFI_IFR_QUESTION_REF2_OP:
        stack_.Push(QuestionValue(stack_.PopId()));
        break;
      case EFI_IFR_QUESTION_REF3_OP:
        stack_.Push(ForeignQuestionValue(stack_.PopId(), op.As<EFI_IFR_QUESTION_REF3>()));
        break;
      case EFI_IFR_THIS_OP:
        stack_.Push(IsCheck(control_) ? CheckedQuestionValue() : QuestionValue(control_.QuestionId));
        break;
      case EFI_IFR_STRING_REF1_OP:
        stack_.Push({EFI_IFR_TYPE_STRING, id, HiiGetStringByLang(control_.Handle, id)});
        break;
      case EFI_IFR_STRING_REF2_OP:
        stack_.PushText(HiiText(control_.Handle, stack_.PopId()));
        break;
      case EFI_IFR_RULE_REF_OP:
        RunRule(op.As<EFI_IFR_RULE>().RuleId);
        break;
      default:
        return false;
    }
    return true;
  }

  static bool IsInList(uint16_t value, IfrOp op) {
    const size_t held = op.Tail(sizeof(EFI_IFR_EQ_ID_VAL_LIST)).size() / sizeof value;
    for (size_t i = 0; i < std::min<size_t>(held, op.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength); ++i) {
      if (op.As<uint16_t>(sizeof(EFI_IFR_EQ_ID_VAL_LIST) + i * sizeof value) == value) return true;
    }
    return false;
  }

  bool AreQuestionsEqual(EFI_QUESTION_ID first_id, EFI_QUESTION_ID second_id) {
    if (const PAGE_INFO* page = LivePage(control_.PageIndex)) {
      const CONTROL_INFO* first = FindQuestionFromPage(*page, first_id);
      const CONTROL_INFO* second = FindQuestionFromPage(*page, second_id);
      if (IsStringQuestion(first) && IsStringQuestion(second)) return TextOf(*first).Text == TextOf(*second).Text;
    }
    return QuestionValue(first_id).Number == QuestionValue(second_id).Number;
  }

  EXPRESSION_VALUE ForeignQuestionValue(EFI_QUESTION_ID question_id, const EFI_IFR_QUESTION_REF3& where) {
    const EFI_GUID form_set = where.Guid;
    if (const auto page = form_set == EFI_GUID{} ? std::nullopt : FindPageByFormSetGuid(form_set)) {
      return QuestionValue(question_id, *page);
    }
    const std::u16string path = where.DevicePath ? HiiText(control_.Handle, where.DevicePath) : u"";
    std::optional<uint32_t> match;
    for (const auto& page : gPages) {
      if (path.empty() || !IsFirstPageOfFormSet(*page) || GetDevicePathText(*page) != path) continue;
      if (match) return {};
      match = page->PageIndex;
    }
    return QuestionValue(question_id, match.value_or(control_.PageIndex));
  }

  // A check's record follows that of the question in whose scope it stands.
  EXPRESSION_VALUE CheckedQuestionValue() {
    const CONTROL_INFO* question = nullptr;
    for (uint32_t position = 0; const CONTROL_INFO* other = GetPageControl(control_.PageIndex, position); ++position) {
      if (!IsCheck(*other)) question = other;
      if (!IsCheck(*other) || other->Condition != control_.Condition || !question) continue;
      if (!IsStringQuestion(question)) return NumberOf(question);
      EXPRESSION_VALUE text = TextOf(*question);
      if (text.Text->empty()) stack_.Fail(EFI_NOT_STARTED);
      return text;
    }
    stack_.Fail(EFI_UNSUPPORTED);
    return {};
  }

  void RunRule(uint8_t rule_id) {
    for (uint32_t position = 0; const CONTROL_INFO* rule = GetPageControl(control_.PageIndex, position); ++position) {
      if (rule->Type == ControlType::Rule && rule->QuestionId == rule_id) return Run(IfrOp(rule->IfrOp).Next());
    }
    stack_.Fail(EFI_NOT_FOUND);
  }
};

class MapEvaluator final : public Evaluator {
 public:
  using Evaluator::Evaluator;

 private:
  bool Apply(IfrOp op) override {
    switch (op.Code()) {
      case EFI_IFR_GET_OP:
        Get(op.As<EFI_IFR_GET_SET>());
        return true;
      case EFI_IFR_SET_OP:
        Set(op.As<EFI_IFR_GET_SET>());
        return true;
      case EFI_IFR_MAP_OP:
        Map(op);
        return true;
      case EFI_IFR_THIS_OP:
        stack_.Push(QuestionValue(control_.QuestionId));
        return true;
      case EFI_IFR_CONDITIONAL_OP:
        return ApplyLogicOperator(op, stack_);
      default:
        return op.IsNumberConstant() ? ApplyConstant(op, stack_) : ApplyBinaryOperator(op, stack_);
    }
  }

  struct Field {
    uint32_t variable_id;
    uint16_t offset;
    size_t width;
  };

  std::optional<Field> GetVarStoreVariable(const EFI_IFR_GET_SET& op) {
    for (uint32_t id = 0; id < GetVariableCount(); ++id) {
      const VARIABLE_INFO& info = *gVariables[id];
      if (info.Handle != control_.Handle || static_cast<uint16_t>(info.VarStoreId) != op.VarStoreId) continue;
      if (!info.Has(kVariableNameValue)) return Field{id, op.VarStoreInfo, IfrTypeWidth(op.VarStoreType)};
      if (HiiText(info.Handle, op.VarStoreInfo) == info.Name) return Field{id, 0, IfrTypeWidth(op.VarStoreType)};
    }
    stack_.Fail(EFI_NOT_FOUND);
    return std::nullopt;
  }

  // What is read counts as a boolean, which serves as a condition and still has its number.
  void Get(const EFI_IFR_GET_SET& op) {
    if (const auto field = GetVarStoreVariable(op)) {
      stack_.PushNumber(CacheReadNumber(field->variable_id, field->offset, field->width), EFI_IFR_TYPE_BOOLEAN);
    }
  }

  void Set(const EFI_IFR_GET_SET& op) {
    const EXPRESSION_VALUE value = stack_.Pop();
    const auto field = GetVarStoreVariable(op);
    if (!stack_.Failed()) CacheWriteValue(field->variable_id, field->offset, field->width, &value.Number);
    stack_.Push(value);
  }

  EXPRESSION_VALUE Element(IfrOp op) {
    Run(op, op.NextSibling());
    return stack_.Pop();
  }

  // Without a match, the result is the last value that was tried.
  void Map(IfrOp map) {
    const EXPRESSION_VALUE value = stack_.Pop();
    EXPRESSION_VALUE tried = value;
    for (IfrOp key = map.Next(); map.HasScope() && key.IsExpression() && !stack_.Failed();) {
      const IfrOp mapped = key.NextSibling();
      tried = Element(key);
      if (!mapped.IsExpression()) break;
      if (CompareValues(tried, value) == 0) return stack_.Push(Element(mapped));
      key = mapped.NextSibling();
    }
    stack_.Push(tried);
  }
};

}  // namespace

EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, IfrOp opener, EXPRESSION_VALUE& result) {
  result = {};
  if (!opener.IsCondition() && opener.Code() != EFI_IFR_VALUE_OP) return EFI_SUCCESS;
  ConditionEvaluator evaluator(control);
  evaluator.Run(opener.Next());
  OperandStack& stack = evaluator.Stack();
  EXPRESSION_VALUE top = stack.Pop();
  if (stack.Depth() != 0) stack.Fail(EFI_INVALID_PARAMETER);
  if (!stack.Failed()) result = std::move(top);
  return stack.Status();
}

bool IsConditionTrue(const CONTROL_INFO& control, IfrOp condition) {
  EXPRESSION_VALUE result;
  EvaluateExpression(control, condition, result);
  return result.Type <= EFI_IFR_TYPE_BOOLEAN && result.Number != 0;
}

EXPRESSION_VALUE EvaluateMapExpression(IfrOp first, const CONTROL_INFO& control) {
  MapEvaluator evaluator(control);
  evaluator.Run(first);
  EXPRESSION_VALUE result = evaluator.Stack().Pop();
  return evaluator.Stack().Failed() ? EXPRESSION_VALUE{EFI_IFR_TYPE_UNDEFINED, 0, {}} : result;
}

EFI_STATUS GetExpressionQuestionValue(EFI_QUESTION_ID question_id, uint32_t page_index, EXPRESSION_VALUE& value) {
  const PAGE_INFO* page = LivePage(page_index);
  if (!page) return EFI_NOT_FOUND;
  value = NumberOf(FindQuestionFromPage(*page, question_id));
  return EFI_SUCCESS;
}

EFI_STATUS SetExpressionQuestionValue(EFI_QUESTION_ID question_id, uint32_t page_index, const EXPRESSION_VALUE& value) {
  const PAGE_INFO* page = LivePage(page_index);
  if (!page) return EFI_NOT_FOUND;
  const CONTROL_INFO* question = FindQuestionFromPage(*page, question_id);
  if (!question) return EFI_SUCCESS;
  return CacheWriteValue(question->VariableId, GetIfrVarOffset(*question), NumberWidth(*question), &value.Number);
}
