// The owner loop that the driver does not have, around the text setup application.
#pragma once

#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/power_on/boot_flow.h"
#include "engine/settings/save.h"
#include "engine/text_ui.h"
#include "platform/base/strings.h"
#include "tests/support/engine_test.h"
#include "text/pages/text_application.h"

struct TextSetupTest : EngineTest {
  ~TextSetupTest() override { EndTextApplication(true); }

  // The graphical setup's hot keys would take Esc away from the pages, so a test binds its own.
  void Open(std::span<const SetupHotKey> hot_keys = {}) {
    gBS->CloseEvent(std::exchange(gPostKeyTimer, nullptr));
    BuildPages();
    ApplyBootFlowAtSetupEntry();
    UpdateVersionStrings();
    ApplyScreenLayout();
    ClearTextScreen();
    gTextApplication = application = new TextApplication;
    ASSERT_EQ(TextApplicationInitialize(*application, hot_keys), EFI_SUCCESS);
  }

  void Show(const PAGE_INFO& page) {
    ASSERT_TRUE(application->GoToPage(page.PageIndex, TextNavigation::ByTab));
    Draw();
  }

  // Opens the question's page and walks down to it.
  const CONTROL_INFO& GoTo(std::u16string_view prompt) {
    const CONTROL_INFO& control = Control(prompt);
    Show(*GetPageInfo(control.PageIndex));
    for (size_t steps = 0; Focused() != Narrow(prompt) && steps < 100; ++steps) Press(fake::kDown);
    EXPECT_EQ(Focused(), Narrow(prompt));
    return control;
  }

  void Draw() {
    application->CurrentPage()->Draw();
    application->redraw = false;
    FlushScreenLines();
  }

  EFI_STATUS Act(const TextAction& action) {
    TextActionReader& reader = application->reader;
    reader.action = action;
    EFI_STATUS status = application->HandleAction(reader);
    if (EFI_ERROR(status)) status = application->CurrentPage()->HandleAction(reader);
    reader.ClearAction();
    Draw();
    return status;
  }

  void Press(const KEY_RECORD& key, size_t times = 1) {
    while (times-- > 0) Act({TextAction::Kind::Key, key});
  }
  void Type(std::u16string_view text) {
    for (const char16_t character : text) Press(fake::Key(character));
  }
  EFI_STATUS Click(uint32_t column, uint32_t row, PointerEventType type = PointerEventType::LeftClick) {
    return Act({.kind = TextAction::Kind::Click, .pointer = {row, column, type}});
  }
  // Scripts the answer to a box that must show this text.
  void ExpectBox(std::u16string text, const KEY_RECORD& answer = fake::kEnter) {
    keyboard.Then([this, text] { EXPECT_TRUE(console.Shows(text)) << console.Text(); }).Press(answer);
  }

  TextFrame& List() const { return application->CurrentPage()->ControlFrame(); }
  std::string Focused() const {
    const TextControl* control = List().FocusedControl();
    return control ? Narrow(HiiText(control->control.Handle, GetIfrPromptToken(control->control.IfrOp))) : "";
  }
  EFI_FORM_ID Form() const { return application->CurrentPage()->record.FormId; }
  std::string RowWith(std::u16string_view text) const {
    const auto place = console.Find(text);
    return place ? console.Row(place->row) : "not on the screen:\n" + console.Text();
  }

  void TearDown() override {
    EXPECT_TRUE(keyboard.ScriptDone());
    std::puts(console.Text().c_str());
  }

  fake::Console& console = machine.console;
  fake::Keyboard& keyboard = machine.keyboard;
  TextApplication* application = nullptr;
};
