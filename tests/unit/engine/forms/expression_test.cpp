/*
 * Builds IFR expressions as bytes, evaluates them in the name of question 1 and compares the
 * result, or the error, as text. The later tests go through the callers instead:
 * CheckControlCondition for the opcodes around a control, CheckInconsistentIf and SaveChanges for
 * checks, and form maps whose read and write expressions move values between questions. Operands
 * lie on a stack in the order in which the opcodes come, so a case reads from left to right like
 * the package. Strings and stored bytes must be set before the driver is published.
 */
#include "engine/forms/expression.h"

#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/forms/conditions.h"
#include "engine/settings/save.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "tests/support/forms_rig.h"

namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr EFI_GUID kOtherSet = Guid("5A1F0009-7E57-4F0B-8C1D-0123456789AB");

struct Expression : testing::Test, FormsRig {
  struct Case {
    Codes code;
    std::string expected;
  };

  // Takes the next id after the existing ones, which keeps the ids without gaps. The id is worked
  // out first, because the assignment itself makes the map larger.
  Code S(std::u16string text) {
    const EFI_STRING_ID id = driver.strings.size() + 1;
    driver.strings[id] = text;
    return StringRef(id);
  }

  // Writes no terminator, so a text as long as its question fills the field completely.
  void PutText(size_t offset, std::u16string_view text) {
    std::ranges::copy(ElementBytes(text), &driver.store[offset]);
  }

  // Evaluates in the name of question 1.
  void Check(const std::vector<Case>& cases) {
    for (size_t row = 0; row < cases.size(); ++row) {
      // The condition is wrapped in a suppress-if, and evaluation starts at that opcode and covers
      // its scope.
      const Code code = Pack(SuppressIf(cases[row].code), uint16_t{0});
      EXPRESSION_VALUE value;
      const EFI_STATUS status = EvaluateExpression(Control(1), code.data(), value);
      // Error codes have their highest bit set, so the low byte is cut out to give short names
      // such as "error 14" for EFI_NOT_FOUND.
      EXPECT_EQ(EFI_ERROR(status) ? Format("error %u", status & 0xFF) : Describe(value), cases[row].expected)
          << "row " << row;
    }
  }

  static std::string Describe(const EXPRESSION_VALUE& value) {
    if (value.Type == EFI_IFR_TYPE_STRING) return "'" + Narrow(value.Text.value()) + "'";
    if (value.Type == EFI_IFR_TYPE_BOOLEAN) return value.Number ? "true" : "false";
    // Printed as signed, so a value with all bits set reads as -1.
    return value.Type == EFI_IFR_TYPE_OTHER ? "other" : std::to_string(static_cast<int64_t>(value.Number));
  }

  const std::string kInvalid = "error 2", kUnsupported = "error 3", kNotFound = "error 14", kEmptyStack = "error 15";
};

TEST_F(Expression, NumbersAndLogic) {
  Load({Numeric({1})});
  // Multiply and divide use the low 32 bits: 0x100000002 counts as 2 and gives 6, and 0x100000000
  // counts as 0 and is refused as a divisor. A shift by 65 acts like a shift by 1. Comparisons are
  // signed, so all ones is below zero. An opcode that is no expression, such as Text(), ends the
  // evaluation, and exactly one value has to be left: two are invalid, none is an empty stack.
  Check({
      {{U8(2), U8(7), Op(EFI_IFR_SUBTRACT_OP), Text()}, "-5"},
      {{U8(3), U64(0x100000002), Op(EFI_IFR_MULTIPLY_OP)}, "6"},
      {{U8(7), U8(4), Op(EFI_IFR_MODULO_OP)}, "3"},
      {{U8(7), U64(0x100000000), Op(EFI_IFR_DIVIDE_OP)}, kInvalid},
      {{U8(1), U8(65), Op(EFI_IFR_SHIFT_LEFT_OP)}, "2"},
      {{U8(6), Op(EFI_IFR_BITWISE_NOT_OP), U8(15), Op(EFI_IFR_BITWISE_AND_OP)}, "9"},
      {{U8(2), U8(7), Op(EFI_IFR_LESS_THAN_OP)}, "true"},
      {{U8(7), Op(EFI_IFR_DUP_OP), Op(EFI_IFR_GREATER_THAN_OP)}, "false"},
      {{Op(EFI_IFR_ONES_OP), Op(EFI_IFR_ZERO_OP), Op(EFI_IFR_LESS_EQUAL_OP)}, "true"},
      {{True(), U8(1), U8(2), Op(EFI_IFR_CONDITIONAL_OP)}, "2"},
      {{Scoped(True(), {False(), Op(EFI_IFR_OR_OP)}), Text()}, "true"},
      {{Op(EFI_IFR_VERSION_OP)}, "561"},
      {{U8(1), Op(EFI_IFR_NOT_OP)}, kInvalid},
      {{U8(1), U8(2), Text()}, kInvalid},
      {{Op(EFI_IFR_UNDEFINED_OP), U8(1), Op(EFI_IFR_EQUAL_OP)}, kInvalid},
      {{True(), Op(EFI_IFR_AND_OP)}, kEmptyStack},
      {{}, kEmptyStack},
      {{True(), Op(EFI_IFR_SECURITY_OP, kFormSet), Op(EFI_IFR_AND_OP)}, kUnsupported},
  });
}

TEST_F(Expression, StringsNeverUseUpIds) {
  const auto with = [](uint8_t code, uint8_t argument) { return Op(code, argument); };
  // S() adds strings to the driver, so the cases are built before Load publishes them. The id
  // count checked at the end therefore covers these strings and would show one made by an
  // evaluation.
  const std::vector<Case> cases = {
      {{U8(255), with(EFI_IFR_TO_STRING_OP, 3)}, "'FF'"},
      {{Op(EFI_IFR_ONES_OP), with(EFI_IFR_TO_STRING_OP, 0)}, "'-1'"},
      {{True(), with(EFI_IFR_TO_STRING_OP, 9)}, "'True'"},
      {{U8(1), with(EFI_IFR_TO_STRING_OP, 4)}, kUnsupported},
      {{S(u"is 0x1f"), Op(EFI_IFR_TO_UINT_OP)}, "31"},
      {{S(u"31"), Op(EFI_IFR_TO_UINT_OP)}, "0"},
      {{S(u"TRUE"), Op(EFI_IFR_TO_BOOLEAN_OP)}, "other"},
      {{S(u"TRUE"), Op(EFI_IFR_TO_LOWER_OP), Op(EFI_IFR_TO_BOOLEAN_OP)}, "true"},
      {{S(u"ab"), S(u"cd"), Op(EFI_IFR_CATENATE_OP), Op(EFI_IFR_TO_UPPER_OP)}, "'ABCD'"},
      {{S(u"abcd"), U8(1), U8(2), Op(EFI_IFR_MID_OP)}, "'bc'"},
      {{S(u"abcd"), U8(4), Op(EFI_IFR_ONES_OP), Op(EFI_IFR_MID_OP)}, "''"},
      {{S(u"xaxA"), S(u"a"), U8(2), with(EFI_IFR_FIND_OP, 1)}, "3"},
      {{S(u"xaxA"), S(u"a"), U8(2), with(EFI_IFR_FIND_OP, 0)}, "-1"},
      {{S(u"a;,;,c;d"), S(u";,"), U8(1), Op(EFI_IFR_TOKEN_OP)}, "''"},
      {{S(u"a;,;,c;d"), S(u";,"), U8(2), Op(EFI_IFR_TOKEN_OP)}, "'c;d'"},
      {{S(u"a"), S(u""), Op(EFI_IFR_ONES_OP), Op(EFI_IFR_TOKEN_OP)}, "''"},
      {{S(u"a1b-2"), S(u"az09"), U8(0), with(EFI_IFR_SPAN_OP, 1)}, "3"},
      {{S(u"--x"), S(u"az09"), U8(0), with(EFI_IFR_SPAN_OP, 0)}, "2"},
      {{S(u"a*d"), S(u"abcd"), Op(EFI_IFR_MATCH_OP)}, "true"},
      {{S(u"abc"), S(u"abd"), Op(EFI_IFR_LESS_THAN_OP)}, "true"},
      {{S(u"abc"), U8(1), Op(EFI_IFR_EQUAL_OP)}, kInvalid},
      {{U8(2), Op(EFI_IFR_STRING_REF2_OP), Op(EFI_IFR_LENGTH_OP)}, "4"},
      {{U8(250), Op(EFI_IFR_STRING_REF2_OP)}, "''"},
      {{StringRef(250), Op(EFI_IFR_TO_UPPER_OP)}, kNotFound},
  };
  Load({Numeric({1})});
  // Numbers are read after "0x", so "is 0x1f" is 31 and a bare "31" is 0. Find starts at index 2
  // of "xaxA" and meets the "A" at 3 just when case is ignored. Token splits at the whole
  // separator ";,", so "c;d" stays in one piece. Span takes "az09" as the ranges a-z and 0-9:
  // argument 1 stops at the first character outside them (3), argument 0 at the first inside (2).
  Check(cases);
  EXPECT_EQ(machine.hii.LastStringId(driver.handle), driver.strings.size());
}

TEST_F(Expression, QuestionsAndRules) {
  driver.strings[5] = u"Pci(2)";
  driver.store[0] = 3;
  driver.store[1] = 1;
  driver.store[2] = 9;
  // The two texts share their first four characters, which are eight bytes, so comparing them like
  // a 64-bit number would wrongly call them equal.
  PutText(8, u"long one");
  PutText(24, u"long two");
  ScriptedFormDriver other(2);
  other.store[0] = 42;
  other.Publish(ScriptedFormDriver::WithStore({Form(1, {Numeric({6})})}, kOtherSet));
  const auto rule = [](uint8_t id, const Codes& code) { return Scoped(Op(EFI_IFR_RULE_OP, id), code); };
  const auto use = [](uint8_t id) { return Op(EFI_IFR_RULE_REF_OP, id); };
  // Rule 5 adds 1 to question 1, which gives 4 here and 14 in the sum with 10. Rule 2 refers to
  // itself twice, so without a limit its evaluation would not end; the last case expects it to be
  // refused.
  driver.Publish(ScriptedFormDriver::WithStore(
      {Form(1, {rule(5, {ValueOf(1), U8(1), Op(EFI_IFR_ADD_OP)}), rule(2, {use(2), use(2)}),
                Op(EFI_IFR_RESET_BUTTON_OP, uint16_t{1}, uint16_t{2}, uint16_t{1}), Numeric({1, 0}), Checkbox({2, 1}),
                String({3, 8}, 8), String({4, 24}, 8)}),
       Form(2, {Numeric({5, 2})})}));
  EnterSetup();
  // A plain reference reaches the other form of the same form set (9) but not another form set,
  // where question 6 reads as 0. QUESTION_REF3 gets its 42 through the form set's GUID or through
  // string 5, a device path. The id 0x10005 must not be cut down to 5, which does exist.
  Check({
      {{Equals(1, 3)}, "true"},
      {{Op(EFI_IFR_THIS_OP)}, "3"},
      {{ValueOf(5)}, "9"},
      {{ValueOf(6)}, "0"},
      {{ValueOf(2), Op(EFI_IFR_NOT_OP)}, "false"},
      {{Op(EFI_IFR_EQ_ID_ID_OP, uint16_t{3}, uint16_t{4})}, "false"},
      {{Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{1}, uint16_t{2}, uint16_t{7}, uint16_t{3})}, "true"},
      {{Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{6}, uint16_t{9})}, "false"},
      {{U8(5), Op(EFI_IFR_QUESTION_REF2_OP)}, "9"},
      {{U64(0x10005), Op(EFI_IFR_QUESTION_REF2_OP)}, kNotFound},
      {{U8(6), Op(EFI_IFR_QUESTION_REF3_OP, uint16_t{0}, kOtherSet)}, "42"},
      {{U8(6), Op(EFI_IFR_QUESTION_REF3_OP, uint16_t{5})}, "42"},
      {{U8(1), Op(EFI_IFR_QUESTION_REF3_OP)}, "3"},
      {{U8(10), use(5), Op(EFI_IFR_ADD_OP)}, "14"},
      {{use(2)}, kUnsupported},
  });
}

TEST_F(Expression, ConditionsAroundAControl) {
  // Not of a number is an error, and a condition that fails counts as not met: question 4 is
  // grayed out by the inner condition instead of being suppressed by this one.
  const Code broken = Join({U8(1), Op(EFI_IFR_NOT_OP)});
  driver.Publish(ScriptedFormDriver::WithStore({
      Form(1, {SuppressIf({False(), GrayOutIf({True(), Numeric({1})}), Numeric({2})}),
               GrayOutIf({True(), SuppressIf({True(), Numeric({3})})}),
               SuppressIf({broken, GrayOutIf({True(), Numeric({4})})}),
               GrayOutIf({False(), SuppressIf({True()}), Numeric({5})}),
               GrayOutIf({False(), Subtitle({Scoped(Op(EFI_IFR_DISABLE_IF_OP), {True(), Numeric({6})})})})}),
      GrayOutIf({True(), Form(2, {Numeric({7})})}),
      Form(3, {Numeric({8})}),
  }));
  EnterSetup();
  std::vector<ControlCondition> results;
  for (uint16_t id = 1; id <= 8; ++id) results.push_back(CheckControlCondition(Control(id)));
  using enum ControlCondition;
  // Suppression wins over graying in either order of nesting, as question 3 shows. The suppress-if
  // before question 5 ends ahead of it and has no effect. Question 6 is reached through a
  // disable-if within a subtitle, and question 7 takes the condition around its whole form.
  EXPECT_THAT(results, ElementsAre(GrayedOut, None, Suppressed, GrayedOut, None, Suppressed, GrayedOut, None));

  // With access bits the level of the user decides: question 3 is shown to an administrator
  // although its suppress-if is still true. For a user, 2 grays out and 3 suppresses.
  Control(3).Flags |= 2 << 1;
  Control(8).Flags |= 3 << 1;
  gAccessLevel = AccessLevel::Administrator;
  EXPECT_EQ(CheckControlCondition(Control(3)), None);
  gAccessLevel = AccessLevel::User;
  EXPECT_EQ(CheckControlCondition(Control(3)), GrayedOut);
  EXPECT_EQ(CheckControlCondition(Control(8)), Suppressed);
}

TEST_F(Expression, ChecksSeeTheirOwnQuestionAndStopASave) {
  const Code self = Op(EFI_IFR_THIS_OP);
  // True for texts of fewer than three characters, so "a" fails it.
  const Code too_short = InconsistentIf(2, {self, Op(EFI_IFR_LENGTH_OP), U8(3), Op(EFI_IFR_LESS_THAN_OP)});
  Load({GrayOutIf({False(), Numeric({1}, {NoSubmitIf(1, {self, U8(9), Op(EFI_IFR_EQUAL_OP)})})}),
        String({2, 8}, 8, {NoSubmitIf(1, {False()}), too_short})});
  EXPECT_FALSE(CheckInconsistentIf(Page(1))) << "an empty text is not checked";
  SetValue(2, 'a');
  EXPECT_TRUE(CheckInconsistentIf(Page(1)));
  SetValue(1, 9);
  // Question 1 is now 9, which its no-submit condition rejects, so the save ends with one box and
  // nothing is routed. The first box below comes from the page check before it.
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_THAT(boxes, ElementsAre(u"Inconsistency error: Help", u"Submit error: Prompt"));
  EXPECT_THAT(machine.config_routing.routed, IsEmpty());
}

TEST_F(Expression, FormMapQuestionsReadAndWriteOtherStorage) {
  const auto access = [](uint8_t code, uint16_t offset) { return Op(code, uint16_t{1}, offset, uint8_t{0}); };
  // Pairs of a value to match and a result: 1 becomes 10, 2 becomes 47 % 20 = 7 and 3 becomes 30.
  // A result may be an expression with a scope of its own.
  const Code map = Scoped(Op(EFI_IFR_MAP_OP),
                          {U8(1), U8(10), U8(2), Scoped(U8(47), {U8(20), Op(EFI_IFR_MODULO_OP)}), U8(3), U8(30)});
  // Reading takes the byte at offset 4, where question 3 lies, and sends it through the map.
  // Writing puts the question's own value at offset 5, where question 4 lies.
  const Code read = Join({Op(EFI_IFR_READ_OP), Scoped(access(EFI_IFR_GET_OP, 4), {map})});
  const Code write = Join({Op(EFI_IFR_WRITE_OP), Scoped(Op(EFI_IFR_THIS_OP), {access(EFI_IFR_SET_OP, 5)})});
  const Code failing = Join({Op(EFI_IFR_READ_OP), Scoped(U8(1), {U8(0), Op(EFI_IFR_DIVIDE_OP)})});
  driver.store[1] = 77;
  driver.Publish(ScriptedFormDriver::WithStore(
      {Scoped(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, uint16_t{2}, kStoreGuid, uint16_t{3}, kStandardFormMethod),
              {Numeric({1, 0}, {read, write}), Numeric({2, 1}, {failing}), Numeric({3, 4}), Numeric({4, 5})})}));
  EnterSetup();
  for (const auto& [source, mapped] : {std::pair{1u, 10u}, {2, 7}, {9, 3}}) {
    SetValue(3, source);
    // Checking the condition is what runs the read and then the write expression, so questions 1
    // and 4 both show the mapped value. The 9 matches no entry and is expected to come out as 3.
    CheckControlCondition(Control(1));
    EXPECT_EQ(Value(1), mapped);
    EXPECT_EQ(Value(4), mapped);
  }
  // The read expression divides by zero, and a failed read must leave the stored 77 in place.
  CheckControlCondition(Control(2));
  EXPECT_EQ(Value(2), 77u);
}

}  // namespace
