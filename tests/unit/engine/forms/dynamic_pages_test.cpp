/*
 * Publishes, changes and withdraws form packages while setup runs, and checks that pages,
 * controls, variables and the user's edits follow. A package notification is just noted;
 * ApplyPackageNotifications, the event loop's step, does the work and tells whether it changed
 * something. Pages keep their place in gPages when their form set goes, so indexes stay valid and
 * a null handle marks a page as gone. Compiled pages come from gSetupData and are bound to a
 * package by GUID, length and opcode offset. The recording UI notes which pages became stale, were
 * built or were opened.
 */
#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/form_package.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/save.h"
#include "engine/setup_ui.h"
#include "tests/support/forms_rig.h"
#include "tests/unit/engine/forms/recording_ui.h"

namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr EFI_GUID kOtherSet = Guid("5A1F0009-7E57-4F0B-8C1D-0123456789AB");
constexpr auto WithStore = ScriptedFormDriver::WithStore;

struct DynamicPages : testing::Test, FormsRig {
  // The size of gPages would not do here, since withdrawn pages remain in it without a handle.
  static size_t LivePages() {
    return std::ranges::count_if(gPages, [](auto& page) { return page->Handle; });
  }
  static uint64_t PublishedCount() { return CacheReadNumber(VARIABLE_ID_DYNAMIC_PAGE_COUNT, 0, 8); }

  // Question 1 leads to form 2. Question 3 names no store, so its value can come from nowhere but
  // setup's own cache, which makes it a probe for lost edits.
  static Code TwoForms(const Codes& second) {
    return WithStore({Form(1, {Ref(1, 2), Numeric({2}), Numeric({3, 0xFFFF, 0, 0})}), Form(2, second)}, kFormSet);
  }

  // Adds a compiled page with one question, which lies where `question` does in the form set.
  static void Compile(const Code& form_set, const EFI_GUID& guid, const Code& question, EFI_QUESTION_ID id) {
    // Offsets of compiled controls count from the start of the package, so the package header is
    // added to the position among the opcodes.
    const size_t offset =
        sizeof(EFI_HII_PACKAGE_HEADER) + (std::ranges::search(form_set, question).begin() - form_set.begin());
    // The next free index serves as page index and GUID index at once, so the order of Compile
    // calls decides the page numbers.
    const auto index = static_cast<uint16_t>(gSetupData.Pages.size());
    gSetupData.PageIds.push_back({guid});
    gSetupData.FormSetLengths.push_back(sizeof(EFI_HII_PACKAGE_HEADER) + form_set.size());
    gSetupData.Pages.push_back({{.PageIdIndex = index, .FormId = 1, .PageIndex = index},
                                {{{.QuestionId = id,
                                   .Type = ControlType::Numeric,
                                   .PageIndex = index,
                                   .TargetPageIndex = index,
                                   .Flags = kControlValid | kControlAccessMask},
                                  offset,
                                  {}}}});
    ResetSetupTables();
  }
};

TEST_F(DynamicPages, AFormSetThatComesBackKeepsItsPagesRecordsAndEdits) {
  driver.Publish(TwoForms({Numeric({4, 1})}));
  EnterSetup();
  SetValue(2, 20);
  SetValue(3, 30);
  // Kept as a pointer on purpose: the record itself has to be updated in place, because the rest
  // of setup may hold on to it.
  const CONTROL_INFO* record = &Control(4);
  const size_t sizes[] = {gPages.size(), gVariables.size(), gControlData.size()};
  gCurrentPageIndex = 2;

  driver.Publish(TwoForms({Numeric({4, 5})}));
  // Question 4 moves from offset 1 to 5 and then to 6 before the loop runs. The 5 is never seen,
  // and the pages are built once rather than twice.
  driver.Publish(TwoForms({Numeric({4, 6})}));
  EXPECT_EQ(GetIfrVarOffset(*record), 1) << "nothing changes before the event loop asks";
  EXPECT_TRUE(ApplyPackageNotifications());
  EXPECT_EQ(GetIfrVarOffset(*record), 6);
  // Bringing back a known form set reuses its slots; growth here would mean that each reconnect of
  // a driver costs table space.
  EXPECT_THAT(sizes, ElementsAre(gPages.size(), gVariables.size(), gControlData.size()));
  EXPECT_EQ(Value(2), 20u);
  EXPECT_EQ(Value(3), 30u);
  EXPECT_EQ(PublishedCount(), 1u);
  EXPECT_THAT(gUi.stale, ElementsAre(1, 2));
  EXPECT_THAT(gUi.built, ElementsAre(1, 2));
  EXPECT_THAT(gUi.opened, ElementsAre(2));
  EXPECT_EQ(gUi.rebinds, 1);
  EXPECT_FALSE(ApplyPackageNotifications());
}

TEST_F(DynamicPages, AFormThatGrewKeepsItsPageNumber) {
  driver.Publish(TwoForms({Numeric({4, 1, EFI_IFR_FLAG_CALLBACK})}));
  EnterSetup();
  gCurrentPageIndex = 2;
  const size_t pages = gPages.size();
  // A copy of the record, unlike the pointer in the test above, must go on reading the old package
  // after the live record has moved to offset 2.
  const CONTROL_INFO copy = Control(4);
  driver.on_callback = [&](const auto&) {
    driver.Publish(TwoForms({Text(), Numeric({4, 2})}));
    // Replacing pages here would pull the control out from under the callback that is still using
    // it, so the work waits until CallFormCallback has returned.
    EXPECT_FALSE(ApplyPackageNotifications()) << "a dialog's event loop runs inside the callback";
    return EFI_SUCCESS;
  };
  CallFormCallback(Control(4), 4, CALLBACK_ACTION_CHANGING);
  ApplyPackageNotifications();

  EXPECT_EQ(gPages.size(), pages);
  EXPECT_EQ(Page(2).PageIndex, 2);
  EXPECT_EQ(Page(2).Controls.size(), 2u);
  EXPECT_EQ(Page(2).ParentPageIndex, 1);
  EXPECT_EQ(Control(1).TargetPageIndex, 2);
  EXPECT_EQ(Control(4).PageIndex, 2);
  EXPECT_THAT(gUi.opened, ElementsAre(2));
  EXPECT_EQ(GetIfrVarOffset(copy), 1) << "a copy keeps its package alive";
}

TEST_F(DynamicPages, ThePagesEndUpAsTheDatabaseIs) {
  EnterSetup();
  EXPECT_EQ(PublishedCount(), 0u);
  driver.Publish(TwoForms({}));
  driver.Withdraw();
  ApplyPackageNotifications();
  // The form set came and went between two runs of the loop, so just the page that setup starts
  // with remains.
  EXPECT_EQ(GetPageCount(), 1u);

  driver.Publish(TwoForms({}));
  driver.Publish(TwoForms({Numeric({4})}));
  ApplyPackageNotifications();
  EXPECT_EQ(Page(2).Controls.size(), 1u);

  const size_t variables = GetVariableCount();
  // Withdrawn and published again in one step, with a new stored value. Question 2 was not edited,
  // so it takes the 8 from the store, and its variable slot is used again.
  driver.Withdraw();
  driver.store[0] = 8;
  driver.Publish(TwoForms({}));
  ApplyPackageNotifications();
  EXPECT_EQ(LivePages(), 2u);
  EXPECT_EQ(Value(2), 8u);
  EXPECT_EQ(GetVariableCount(), variables);

  // The open page disappears together with an unsaved 9. Setup falls back to page 0, and the edit
  // is dropped, not written for a form set that is gone.
  gCurrentPageIndex = Page(1).PageIndex;
  SetValue(2, 9);
  driver.Withdraw();
  ApplyPackageNotifications();
  EXPECT_EQ(LivePages(), 0u);
  EXPECT_EQ(PublishedCount(), 0u);
  EXPECT_THAT(gUi.opened, ElementsAre(0));
  EXPECT_THAT(WriteAllSettings(), IsEmpty());

  const EFI_HII_HANDLE strings_only = machine.hii.AddStrings({{1, u"name"}});
  const fake::Bytes forms = fake::PackageList(kFormSet, {fake::Package(EFI_HII_PACKAGE_FORMS, TwoForms({}))});
  // The update adds forms to a package list that held just strings when setup met it, and such a
  // list gains no pages.
  gHiiDatabase->UpdatePackageList(gHiiDatabase, strings_only, AsList(forms));
  ApplyPackageNotifications();
  EXPECT_EQ(LivePages(), 0u) << "forms added to a list that setup did not know";
}

TEST_F(DynamicPages, ALateFormSetKeepsItsStoredValuesAndDefaultsTheRest) {
  EnterSetup();
  driver.store[0] = 1;
  driver.Publish(WithStore(
      {EfiVarStore(2, "Fresh", 4), Form(1, {Numeric({1}, {Default(5)}), Numeric({2, 1, 0, 2}, {Default(6)})})},
      kFormSet));
  ApplyPackageNotifications();
  EXPECT_EQ(Value(1), 1u);
  EXPECT_EQ(Cached(Control(1).VariableId, gOptimalCache)[0], 5);
  EXPECT_THAT(Cached(Control(2).VariableId), ElementsAre(0, 6, 0, 0));
}

TEST_F(DynamicPages, ARefreshEventIsServedByTheLoopAndClosedWithItsForm) {
  Load({Numeric({1, 0, EFI_IFR_FLAG_CALLBACK}, {Op(EFI_IFR_REFRESH_ID_OP, kOtherSet)})});
  // Signals the event group through a short-lived event of its own, which also signals the event
  // that setup created for the refresh opcode.
  const auto signal = [] {
    EFI_EVENT event = nullptr;
    gBS->CreateEventEx(
        EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void*) {}, nullptr, &kOtherSet, &event);
    gBS->SignalEvent(event);
    gBS->CloseEvent(event);
  };
  driver.store[0] = 4;
  signal();
  // The signal merely marks the question. Its value is read, and the driver called, from the loop.
  EXPECT_EQ(Value(1), 0u);
  EXPECT_TRUE(ApplyPackageNotifications());
  EXPECT_EQ(Value(1), 4u);
  EXPECT_THAT(driver.actions, ElementsAre(EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED));

  driver.Publish(TwoForms({}));
  ApplyPackageNotifications();
  // The new form set has no refresh opcode, so the old event must be closed by now and the signal
  // finds no one to wake the loop.
  signal();
  EXPECT_FALSE(ApplyPackageNotifications());
  FreeDynamicTables();
  EXPECT_EQ(machine.hii.Listeners(), 0u);
  EXPECT_EQ(gCurrentCache.size(), kFixedVariables);
}

TEST_F(DynamicPages, CompiledPagesAreBoundUnlessTheirPackageChanged) {
  const Code first = FormSet({Form(1, {Text(), Numeric({1})})});
  const Code second = FormSet({Form(1, {Numeric({2})})}, kOtherSet);
  // Page 0 links to page 2, the first page compiled from the second form set. Page 1 comes from
  // the first form set, and page 3 has a GUID that is not published.
  gSetupData.Pages[0].Controls = {{}, {{.Type = ControlType::Ref, .TargetPageIndex = 2}, 27 + 15, {}}};
  Compile(first, kFormSet, Numeric({1}), 1);
  Compile(second, kOtherSet, Numeric({2}), 2);
  Compile(second, kStoreGuid, Numeric({2}), 3);
  ScriptedFormDriver other(2);
  other.Publish(second);

  driver.Publish(first);
  EnterSetup();
  EXPECT_EQ(Control(1).AccessBits(), 3);
  EXPECT_EQ(IfrOp(Control(1).IfrOp).Code(), EFI_IFR_NUMERIC_OP);
  // The bytes of page 3 match a published package, but its GUID does not, so it stays unbound.
  EXPECT_EQ(gPages[3]->Handle, nullptr);
  // A reference on page 0 is bound to the package of the page it leads to, and its prompt is read
  // from there.
  EXPECT_EQ(gPages[0]->Controls[1]->Handle, other.handle);
  EXPECT_EQ(GetIfrPromptToken(gPages[0]->Controls[1]->IfrOp), 4);
  // Bound compiled pages are not counted as dynamic ones.
  EXPECT_EQ(PublishedCount(), 0u);

  // The second has the length of the compiled one, but no opcode where the question was.
  for (const Code& changed :
       {FormSet({Form(1, {Numeric({1})}), Form(2, {})}), FormSet({Form(1, {Numeric({1}), Text()})})}) {
    driver.Publish(changed);
    EnterSetup();
    // The changed form set is read from its package instead, where controls have no access bits.
    // The other form set keeps its compiled page, and links to it still arrive there.
    EXPECT_EQ(Control(1).AccessBits(), 0);
    EXPECT_EQ(Control(2).AccessBits(), 3);
    EXPECT_EQ(Control(2).TargetPageIndex, Page(1, kOtherSet).PageIndex);
    EXPECT_EQ(gPages[0]->Controls[1]->TargetPageIndex, Page(1, kOtherSet).PageIndex);
  }
}

TEST_F(DynamicPages, SendFormShowsOnlyWhatItWasGiven) {
  gPostScreenStarted = true;
  ScriptedFormDriver other(2);
  other.Publish(FormSet({Form(1, {})}, kOtherSet));
  driver.Publish(FormSet({Form(1, {})}, kFormSet, kDriverHealthFormSetClass));
  // The first list has no form set of the requested class, so a count of 1 finds nothing and a
  // count of 2 finds the driver's. The other driver is published but not handed over, and must not
  // get a page.
  EFI_HII_HANDLE handles[] = {gEngineHiiHandle, driver.handle};
  const auto send = [&](size_t count) {
    return gFormBrowser.SendForm(&gFormBrowser, handles, count, &kDriverHealthFormSetClass, 0, nullptr, nullptr);
  };
  // Runs while the outer SendForm shows its form. The flag makes setup look active, so the nested
  // call is refused with the one box expected below, and it is lowered again before the outer call
  // goes on.
  gUi.on_enter = [&] {
    gSetupGuiRunning = true;
    EnterSetup();
    EXPECT_EQ(send(2), EFI_UNSUPPORTED);
    gSetupGuiRunning = false;
  };
  EXPECT_EQ(send(0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(send(1), EFI_NOT_FOUND);
  EXPECT_EQ(send(2), EFI_SUCCESS);
  EXPECT_EQ(LivePages(), 1u);
  EXPECT_EQ(Page(1).Flags, 0u);
  EXPECT_THAT(boxes, ElementsAre(u"SendForm Unsupported: SendForm Not suppored Nestedly or from Valid Setup Context!"));
  // The handles limit which packages setup reads, so a list left behind would hide other form sets
  // later.
  EXPECT_THAT(gSendFormHandles, IsEmpty());
}

// A driver may publish between the size that setup asks for and its read.
TEST_F(DynamicPages, WhatADriverPublishesWhileSetupReadsTheDatabaseIsRead) {
  ScriptedFormDriver other(2);
  driver.Publish(FormSet({Form(1, {})}));
  const auto once = [&](std::function<void()> publish) {
    machine.hii.after_too_small = [this, publish] {
      machine.hii.after_too_small = nullptr;
      publish();
    };
  };
  once([&] { other.Publish(FormSet({Form(1, {})}, kOtherSet)); });
  EnterSetup();
  ApplyPackageNotifications();
  EXPECT_EQ(LivePages(), 2u);

  // The same race for a single package list: it grows by a form after its size was asked, and the
  // read has to return the larger one.
  once([&] { driver.Publish(FormSet({Form(1, {}), Form(2, {})})); });
  const auto package = GetFormSetForHandle(driver.handle);
  ASSERT_TRUE(package);
  EXPECT_TRUE(package->HasForm(2));
}

TEST_F(DynamicPages, RaidPackageListsAreCountedOff) {
  const EFI_HII_HANDLE raid = machine.hii.Add(
      fake::PackageList(Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59"), {fake::StringPackage("en-US", driver.strings)}));
  size_t index = 0;
  EXPECT_EQ(FindHiiHandleByGuid(index), raid);
  // The first call finds the one list and moves the index on. The second finds no further one,
  // returns setup's own handle and leaves the index at 1.
  EXPECT_EQ(FindHiiHandleByGuid(index), kOwnHiiHandle);
  EXPECT_EQ(index, 1u);
}

}  // namespace
