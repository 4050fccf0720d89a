#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/forms/control_edit.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/page_defaults.h"
#include "engine/settings/save.h"
#include "engine/setup_ui.h"
#include "platform/base/format.h"
#include "resources/strings.h"
#include "tests/support/forms_rig.h"

namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr EFI_GUID kOtherSet = Guid("5A1F0009-7E57-4F0B-8C1D-0123456789AB");

struct FormParser : testing::Test, FormsRig {
  static std::vector<uint64_t> Options(EFI_QUESTION_ID question) {
    std::vector<uint64_t> values;
    for (const IfrOption& option : GetIfrOptionList(Control(question)).options) values.push_back(option.value);
    return values;
  }
};

TEST_F(FormParser, StatementsBecomeControlsWithTheirFlags) {
  const Code mark = Op(EFI_IFR_GUID_OP, Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"));
  Load({Subtitle({Text(), Checkbox({1, 0, EFI_IFR_FLAG_CALLBACK}, 0, {mark})}),
        Numeric({2, 4, EFI_IFR_FLAG_RESET_REQUIRED}, {Op(EFI_IFR_REFRESH_OP, uint8_t{60}), NoSubmitIf(2, {True()})}, 2),
        Question(EFI_IFR_TIME_OP, {3, 0xFFFF, 0, 0}, {}, EFI_QF_STORAGE_TIME), SuppressIf({Equals(1, 11), Action({4})}),
        Op(EFI_IFR_LOCKED_OP), Op(EFI_IFR_MODAL_TAG_OP), String({5, 8}, 24)});

  std::vector<ControlType> types;
  for (const CONTROL_INFO* control : Page(1).Controls) types.push_back(control->Type);
  using enum ControlType;
  EXPECT_THAT(types, ElementsAre(Subtitle, Text, MarkedCheckbox, Numeric, NoSubmitIf, Time, Action, Placeholder,
                                 Placeholder, String));
  EXPECT_EQ(Page(1).Controls[0]->Flags, kControlValid) << "a subtitle takes nothing from the questions inside it";
  EXPECT_EQ(Control(1).Flags, kControlValid | kControlInteractive);
  EXPECT_EQ(Control(2).Flags, kControlValid | kControlResetRequired | 255 << 8);
  EXPECT_EQ(Control(3).RefreshPeriod(), 5);
  EXPECT_EQ(Control(4).RefreshPeriod(), 1);
  EXPECT_TRUE(Control(5).Has(kControlReadOnly));
  EXPECT_EQ(Page(1).Flags, kPageModal | kPageDynamic | kPageUnlisted);
  EXPECT_EQ(Page(1).Title, 4) << "a driver's first page carries the form set's title";

  const IfrOp numeric = Control(2).IfrOp;
  EXPECT_THAT((std::array{GetIfrMinimum(numeric), GetIfrMaximum(numeric), GetIfrStep(numeric)}),
              ElementsAre(3, 200, 5));
  EXPECT_EQ(GetIfrQuestionWidth(Control(5).IfrOp), 48);
}

TEST_F(FormParser, Defaults) {
  const struct {
    Code question;
    Code optimal, failsafe;
  } kCases[] = {
      {OneOf({1}, {Option(4), Option(5, EFI_IFR_OPTION_DEFAULT), Option(6, EFI_IFR_OPTION_DEFAULT_MFG)}), {5}, {6}},
      {Checkbox({2}, 3), {1}, {1}},
      {Numeric({3}, {Default(7), Default(8, 1)}, 1), {7, 0}, {0, 0}},
      {Numeric({4}, {Default(9, 0x20), DefaultBy({Op(EFI_IFR_UINT16_OP, uint16_t{0x1234})})}, 1), {0x34, 0x12}, {9, 0}},
      {Numeric({5}, {DefaultBy({U8(1), U8(2), Op(EFI_IFR_ADD_OP)})}), {}, {}},
      {String({6}, 4, {Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, uint8_t{EFI_IFR_TYPE_STRING}, uint16_t{1})}), {}, {}},
      {OrderedList({7}, 2, {Option(1, 0, 1), Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, uint8_t{11}, Code{2, 0, 1, 0})}),
       {2, 0, 1, 0},
       {0, 0, 0, 0}},
  };
  Codes questions;
  for (const auto& each : kCases) questions.push_back(each.question);
  Load(questions);
  for (uint16_t id = 1; const auto& each : kCases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Control(id).OptimalDefault, each.optimal);
    EXPECT_EQ(Control(id).FailsafeDefault, each.failsafe);
    EXPECT_EQ(Control(id).Has(kControlExpressionDefault), id == 5);
    ++id;
  }
}

TEST_F(FormParser, ResetButtonLoadsOneDefaultStoreAndComputedDefaults) {
  std::ranges::fill(driver.store, 0xEE);
  Load({Numeric({1, 0}, {Default(7), Default(8, 0x120)}), Numeric({2, 1}, {Default(9)}),
        Numeric({3, 2}, {DefaultBy({ValueOf(1), U8(2), Op(EFI_IFR_MULTIPLY_OP)})}),
        String({4, 4}, 3, {DefaultBy({StringRef(2)})})});
  EXPECT_EQ(LoadPageDefaults(Control(1), 0x20), EFI_SUCCESS);
  Code cached = Cached(Control(1).VariableId);
  cached.resize(11);
  EXPECT_THAT(cached, ElementsAre(8, 0xEE, 16, 0xEE, 'H', 0, 'e', 0, 'l', 0, 0xEE));
}

TEST_F(FormParser, OnlyTheOutermostConditionHidesAnOption) {
  Load({OneOf({1}, {Option(1), SuppressIf({True(), Option(2), SuppressIf({False(), Option(3)})}),
                    SuppressIf({False(), SuppressIf({True(), Option(0x104, 0, 1)})}), Option(5)}),
        Checkbox({2})});
  EXPECT_THAT(Options(1), ElementsAre(1, 0x104, 5));
  const IfrOptionList checkbox = GetIfrOptionList(Control(2));
  EXPECT_EQ(checkbox.handle, gEngineHiiHandle);
  EXPECT_EQ(machine.hii.String(checkbox.handle, checkbox.options[1].text), u"Enabled");
}

TEST_F(FormParser, ReferencesMakeATreeWithoutRings) {
  gDynamicParentPage = 40;
  driver.Publish(
      FormSet({Form(1, {Ref(1, 2), Ref(2, 0)}), Form(2, {Ref(3, 3)}), Form(3, {Ref(4, 2), Ref(5, 1), Ref(6, 4)}),
               Form(4, {Question(EFI_IFR_REF_OP, {7}, {})}), Form(5, {})}));
  EnterSetup();
  std::vector<uint16_t> parents;
  for (uint16_t form = 1; form <= 5; ++form) parents.push_back(Page(form).ParentPageIndex);
  EXPECT_THAT(parents, ElementsAre(40, 1, 2, 3, 1));
  EXPECT_EQ(Control(1).TargetPageIndex, 2);
  EXPECT_EQ(Control(2).TargetPageIndex, 1) << "form id 0 means this form";
  EXPECT_EQ(Control(7).TargetPageIndex, 4) << "the short form has no form id";
}

TEST_F(FormParser, ReferencesReachOtherFormSetsAndDevices) {
  driver.strings[5] = u"Pci(2)";
  driver.strings[6] = u"Pci(9)";
  const auto by_value = [](uint16_t id, uint16_t question) {
    const Code value =
        Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, uint8_t{EFI_IFR_TYPE_REF}, EFI_HII_REF{question, 8, kOtherSet, 0});
    return Question(EFI_IFR_REF_OP, {id, 0xFFFF, 0, 0}, {value});
  };
  driver.Publish(
      FormSet({Form(1, {Ref(1, 7, uint16_t{30}, kOtherSet), Ref(2, 8, uint16_t{0}, EFI_GUID{}, uint16_t{5}),
                        Ref(3, 8, uint16_t{0}, EFI_GUID{}, uint16_t{6}), by_value(4, 31), by_value(5, 99)})}));
  ScriptedFormDriver other(2);
  other.Publish(FormSet({Form(7, {Ref(30, 1, uint16_t{0}, kFormSet)}), Form(8, {Action({31})})}, kOtherSet));
  EnterSetup();

  const uint16_t own = Page(1).PageIndex;
  const uint16_t second = Page(8, kOtherSet).PageIndex;
  EXPECT_EQ(Control(1).TargetPageIndex, Page(7, kOtherSet).PageIndex);
  EXPECT_EQ(Control(1).TargetQuestionId, 30);
  EXPECT_EQ(Page(7, kOtherSet).ParentPageIndex, own);
  EXPECT_EQ(Page(1).ParentPageIndex, 0) << "the way back must not close a ring";
  EXPECT_EQ(Control(2).TargetPageIndex, second);
  EXPECT_EQ(Control(3).TargetPageIndex, own);
  EXPECT_EQ(Control(4).TargetPageIndex, second);
  EXPECT_EQ(Control(5).TargetPageIndex, own);
  EXPECT_THAT(Cached(0, gOptimalCache), IsEmpty()) << "a reference's default belongs in no variable";
}

TEST_F(FormParser, NameValueQuestionsAreVariablesOfTheirOwn) {
  driver.strings[5] = u"Speed";
  driver.strings[6] = u"Label";
  driver.named_values = {{u"Speed", u"1234"}, {u"Label", u"00480069"}};
  driver.store[0] = 7;
  Load({NameValueStore(2), Numeric({1, 5, 0, 2}, {}, 1), String({2, 6, 0, 2}, 8), Numeric({3, 0})});
  EXPECT_EQ(Value(1), 0x1234u);
  EXPECT_EQ(Value(2), uint64_t{'i'} << 16 | 'H');
  EXPECT_EQ(Value(3), 7u) << "the buffer store shares the GUID";

  SetValue(1, 0xBEEF);
  SetValue(2, 'A');
  EXPECT_THAT(WriteAllSettings(), IsEmpty());
  EXPECT_EQ(driver.named_values[u"Speed"], u"BEEF");
  EXPECT_EQ(driver.named_values[u"Label"], u"0041");
}

TEST_F(FormParser, QuestionsWithoutAStoreKeepTheirValuesApartAndOutOfEveryVariable) {
  Store(0, Code{1, 2});
  Load({VarStore(3, std::string(40, 'x'), 4), Numeric({1, 0xFFFF, 0, 0}, {Default(4)}), Numeric({2, 0xFFFF, 0, 0}),
        Numeric({3, 0, 0, 9}), Numeric({4, 0, 0, 3})});
  for (uint16_t id = 2; id <= 4; ++id) SetValue(id, 10 * id);
  EXPECT_THAT((std::array{Value(1), Value(2), Value(3), Value(4)}), ElementsAre(4, 20, 30, 40));
  EXPECT_THAT(WriteAllSettings(), IsEmpty());
  EXPECT_THAT(Stored(0), ElementsAre(1, 2));
  EXPECT_THAT(machine.config_routing.routed, IsEmpty());
}

TEST_F(FormParser, MalformedFormSetsAreSkippedWhole) {
  const Code store = EfiVarStore(2, "Untouched", 2);
  Code unclosed = FormSet({store, Form(1, {})});
  unclosed.resize(unclosed.size() - 2);
  const Code kBroken[] = {
      unclosed,
      FormSet({store, Form(1, {{EFI_IFR_TEXT_OP, 0}})}),
      FormSet({store, Form(1, {{EFI_IFR_TEXT_OP, 1}})}),
      FormSet({store, Form(1, {{EFI_IFR_TEXT_OP, 100}})}),
      FormSet({store, Op(EFI_IFR_END_OP), Form(1, {})}),
      FormSet({store, Scoped(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}), {})}),
  };
  ScriptedFormDriver good(2);
  good.Publish(FormSet({Form(1, {Text()})}, kOtherSet));
  for (const Code& form_set : kBroken) {
    machine.status_codes.log.clear();
    driver.Publish(form_set);
    EnterSetup();
    EXPECT_THAT(machine.status_codes.log, HasSubstr("malformed"));
    EXPECT_EQ(GetPageCount(), 2u);
    EXPECT_EQ(GetVariableCount(), kFixedVariables + 1);
    EXPECT_EQ(gDynamicPageCount, 1u);
  }
}

TEST_F(FormParser, TheClassDecidesWhetherAFormSetIsShown) {
  ScriptedFormDriver health(2), classless(3);
  driver.Publish(FormSet({Form(1, {})}, kFormSet, kStoreGuid));
  classless.Publish(Scoped(Op(EFI_IFR_FORM_SET_OP, kFormSet), {Form(1, {})}));
  health.Publish(FormSet({Form(1, {})}, kOtherSet, kDriverHealthFormSetClass));
  EnterSetup();
  EXPECT_EQ(GetPageCount(), 2u);
  EXPECT_EQ(Page(1, kOtherSet).Flags, kPageUnlisted);
  EXPECT_EQ(gDynamicPageCount, 0u);
}

TEST_F(FormParser, TheThreeHundredthVariableRaisesABoxAndIsAdded) {
  Codes stores;
  for (uint16_t id = kFixedVariables + 1; id < 300; ++id) stores.push_back(EfiVarStore(id, Format("V%u", id), 1));
  driver.Publish(FormSet(stores));
  EnterSetup();
  EXPECT_EQ(GetVariableCount(), 300u);
  EXPECT_THAT(boxes, ElementsAre(u" Unrecoverable Error: Reached LVX Maximum supported variables"));
}

TEST_F(FormParser, SpecialControlsAreFoundThroughStackedConditionsAndCanBeCloned) {
  gSetupData.SpecialGuids = {{.Guid = kOtherSet, .Kind = SpecialKind::BootOptions}};
  Load({EfiVarStore(2, "Count", 2, kOtherSet), Numeric({1, 0, 0, 2}), Numeric({2}),
        GrayOutIf({Equals(2, 1), SuppressIf({Equals(1, 0xFFFF), OneOf({3, 2}, {Option(1), Option(2)})}), Numeric({4})}),
        SuppressIf({Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{1}, uint16_t{2}, uint16_t{6}, uint16_t{7}), Numeric({5})}),
        SuppressIf({Equals(2, 1), Numeric({6})})});
  const SPECIAL_GUID_INFO* info = nullptr;
  EXPECT_EQ(GetControlConditionValue(Control(3), &info), kDynamicListTemplate);
  EXPECT_EQ(info, &gSetupData.SpecialGuids[0]);
  EXPECT_EQ(GetControlConditionValue(Control(5)), 6);
  EXPECT_EQ(GetControlConditionValue(Control(6)), kNotSpecial);
  EXPECT_EQ(GetControlConditionValue(Control(4)), kNotSpecial) << "the special condition has closed before it";

  CONTROL_INFO clone = Control(3);
  ASSERT_TRUE(SetControlConditionValue(clone, 1) && SetControlVarOffset(clone, 4) && SetControlPrompt(clone, 9));
  EXPECT_EQ(GetControlConditionValue(clone), 1);
  EXPECT_EQ(GetIfrVarOffset(clone), 4);
  EXPECT_EQ(GetIfrOptionList(clone).options.size(), 2u);
  EXPECT_EQ(GetIfrVarOffset(Control(3)), 2);

  uint8_t* op = GrowControlOpForOptions(1, Control(2));
  std::ranges::copy(Join({Option(9), Op(EFI_IFR_END_OP)}), op + IfrOp(op).Length());
  EXPECT_THAT(Options(2), ElementsAre(9));
}

}  // namespace
