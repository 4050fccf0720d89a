/*
 * Plays the user of the setup program: it queues keys or moves a simulated mouse, lets setup run
 * until it waits again, and reads the result from the tree of views. Run starts the code and keeps
 * its state in outcome; Settle carries it on from there, but only while outcome is Waiting. Press
 * and Hold both end in Settle, and the steps by name, such as Choose, are built on Press. Lookups
 * by name end in a fault that lists the screen's texts when nothing matches.
 */
#include "tests/support/setup_test.h"

#include <algorithm>
#include <cstdlib>

#include "app/advanced/form_navigation.h"
#include "app/advanced/form_pages.h"
#include "app/advanced/frame.h"
#include "app/advanced/question_rows.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "engine/boot/boot_options.h"
#include "engine/engine_state.h"
#include "engine/power_on/post_and_boot.h"
#include "engine/setup_ui.h"
#include "engine/text_strings.h"
#include "gui/compositor.h"
#include "gui/controls/combo_box.h"
#include "gui/controls/toggle_switch.h"
#include "gui/input_dispatcher.h"
#include "gui/root_widget.h"
#include "gui/text_label.h"
#include "platform/base/protocol.h"
#include "platform/kit/bitmap.h"
#include "refboard/pictures/image_resources.h"

namespace {

constexpr size_t kPassesToSettle = 3;
constexpr uint32_t kSlideMilliseconds = 450;
// Bounds the key presses spent on finding a tab or a row, so that a name that is not there ends in
// a fault and not in an endless loop.
constexpr int kMaxSteps = 100;
// Power-on settles at most this often while it waits for setup's first page.
constexpr int kMostSettlesAtPowerOn = 1000;

// The protocol functions below capture nothing, so Hold passes them position and button through
// this global.
struct Mouse {
  Point at = {512, 384};  // the middle of the first graphics mode
  MOUSE_BUTTON_CODE button = MOUSE_BUTTON_NONE;
} gMouse;

void InstallMouse() {
  // Static, because the installed protocol is still used after this function has returned.
  static VENDOR_MOUSE_PROTOCOL mouse = {};
  const auto succeed = [](auto...) { return EFI_SUCCESS; };
  mouse.Refresh = succeed;
  mouse.SetRange = succeed;
  mouse.Resume = mouse.Suspend = mouse.Stop = succeed;
  mouse.SetMode = mouse.SetSecondMode = succeed;
  mouse.IsMoving = [](auto*) { return false; };
  mouse.EndOfPass = [](void*) {};
  // The comma stores the button first and then returns EFI_SUCCESS.
  mouse.GetButtons = [](auto*, uint32_t* code) { return *code = gMouse.button, EFI_SUCCESS; };
  mouse.GetPosition = [](auto*, uint32_t* x, uint32_t* y, uint32_t* z) {
    *x = gMouse.at.x;
    *y = gMouse.at.y;
    *z = 0;
    return EFI_SUCCESS;
  };
  InstallOnNewHandle(&mouse);
}

struct ShownText {
  std::u16string text;
  Rect bounds;
};

// Half the limits, so that a width still fits: 1073741823 - (-1073741824) is exactly INT32_MAX.
constexpr Rect kEverywhere = {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};

// Goes depth first, a parent before its children. An invisible view leaves out its whole subtree,
// but a label that is clipped away still has its children visited.
void CollectTexts(const CView* view, Rect clip, std::vector<ShownText>& texts) {
  if (!view || !view->IsVisible()) return;
  const Rect bounds = view->GetBounds().Intersection(clip);
  const CWidget* widget = view->GetWidget();
  if (widget && widget->IsKindOf(&CTextLabel::kClassTag) && !bounds.IsEmpty()) {
    const std::u16string text = StrStripColorCodes(static_cast<const CTextLabel*>(widget)->GetText());
    if (!text.empty()) texts.push_back({text, bounds});
  }
  for (const CView* child = view->GetFirstChild(); child; child = child->GetNextSibling()) {
    // A view that does not clip passes on the clip it was given, so a child that lies outside it
    // still counts.
    CollectTexts(child, view->IsClipping() ? bounds : clip, texts);
  }
}

std::vector<ShownText> CollectTexts(const CView* view) {
  std::vector<ShownText> texts;
  CollectTexts(view, kEverywhere, texts);
  return texts;
}

const CView* ShownView() { return gShownPage ? gShownPage->view : nullptr; }

std::u16string FirstText(const CView* view) {
  const std::vector<ShownText> texts = CollectTexts(view);
  return texts.empty() ? u"" : texts.front().text;
}

[[noreturn]] void Missing(std::string_view what, std::u16string_view name) {
  std::string message = "there is no " + std::string(what) + " \"" + fake::Utf8(name) + "\". The screen says:";
  for (const ShownText& shown : CollectTexts(ShownView())) message += " [" + fake::Utf8(shown.text) + "]";
  fake::Fault(message);
}

// Asks whether a row's view is visible, not whether it is clipped, so FocusRow can also find rows
// that are scrolled out of sight.
std::vector<LayoutNode*> ShownRows() {
  std::vector<LayoutNode*> rows;
  const LayoutNode* form = GetFormNode(gCurrentFormPage);
  if (!form) return rows;
  for (LayoutNode& row : form->Children()) {
    const bool is_question = row.item.IsEngine(LayoutItemKind::QuestionRow) && FindRowPart(row, LayoutItemKind::Prompt);
    if (is_question && row.view && row.view->IsVisible()) rows.push_back(&row);
  }
  return rows;
}

// Starts at the prompt's own view, so clipping by the views above it does not hide the text. The
// row must have a prompt part, as those from ShownRows do.
std::u16string PromptOf(const LayoutNode& row) { return FirstText(FindRowPart(row, LayoutItemKind::Prompt)->view); }

CView* FocusedView() { return CInputDispatcher::Instance().GetFocusChain().GetFocusedView(); }

Point Centre(const Rect& bounds) { return {bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2}; }

}  // namespace

SetupTest::SetupTest() { InstallMouse(); }

SetupTest::~SetupTest() {
  if (HasFailure()) Screenshot(testing::UnitTest::GetInstance()->current_test_info()->name());
  // Setup usually still stands in its loop, and will never clean up itself.
  ForgetShownPages();
  CRootWidget::Instance().DestroyViews();
  // A page that something still holds, such as the box that a save left open, stays alive; the next test's setup
  // must not take it for its own screen.
  CCompositor::Instance().ClearTopView();
}

void SetupTest::StartBoardOnce() {
  // Sets the flag and tests its old value, so a second call ends here. The engine's handle is
  // global, and a board that is already up is not started again.
  if (std::exchange(board_started, true)) return;
  refboard::InstallImageResources();
  if (!gEngineHiiHandle) StartBoard();
}

void SetupTest::Run(std::function<void()> code) {
  StartBoardOnce();
  machine.keyboard.patience = kPassesToSettle;
  outcome = machine.Run(std::move(code));
  Settle();
}

// The boot options are discovered here, so a test stores its boot variables before this call.
void SetupTest::EnterSetup() {
  Run([] {
    DiscoverBootOptions();
    gPostState = POST_STATE_SETUP;
    EnterSetupGui();
  });
}

void SetupTest::PowerOnWith(const KEY_RECORD& key) {
  StartBoardOnce();
  // Queued before the code starts, so that the key is already there when power-on looks for one.
  machine.keyboard.Queue(key);
  Run(ProcessPostAndBoot);
  for (int step = 0; step < kMostSettlesAtPowerOn && outcome == fake::Outcome::Waiting && !gShownPage; ++step) Settle();
  Settle();
}

void SetupTest::LeaveSetup() {
  EndMainLoop();
  Settle();
}

// After a reset or a return nothing is resumed, so further presses only fill the queue.
void SetupTest::Settle() {
  if (outcome == fake::Outcome::Waiting) outcome = machine.Resume();
}

void SetupTest::Wait(uint32_t milliseconds) {
  // Time passes in larger steps than a pass takes, so that an animation draws a few frames and not hundreds.
  constexpr uint64_t kStep = 50 * kTimerMillisecond;
  const uint64_t end = machine.events.Now() + milliseconds * kTimerMillisecond;
  // Rounds up to whole steps: 450 ms take at most nine steps of 50 ms, and 120 ms take up to
  // three. Ends early when setup does.
  while (outcome == fake::Outcome::Waiting && machine.events.Now() < end) {
    machine.events.Advance(kStep);
    Settle();
  }
}

// Settles after each key, so setup has dealt with one before the next arrives. Zero times presses
// nothing, which Choose needs for the first option and Enter for an empty value.
void SetupTest::Press(const KEY_RECORD& key, int times) {
  while (times-- > 0) {
    machine.keyboard.Queue(key);
    Settle();
  }
}

void SetupTest::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(fake::Key(character));
}

// The button stays down after this returns, until the next Hold or MoveTo changes it.
void SetupTest::Hold(Point at, MOUSE_BUTTON_CODE button) {
  gMouse = {at, button};
  Settle();
}

// The pointer arrives before the button goes down, and the last move releases the button on the
// same spot.
void SetupTest::ClickAt(Point at, MOUSE_BUTTON_CODE button) {
  MoveTo(at);
  Hold(at, button);
  MoveTo(at);
}

void SetupTest::Drag(Point from, Point to) {
  MoveTo(from);
  Hold(from);
  // A stop halfway makes setup see movement with the button down before the end point: from x 100
  // to 300 it passes 200.
  Hold({(from.x + to.x) / 2, (from.y + to.y) / 2});
  Hold(to);
  MoveTo(to);
}

void SetupTest::SelectTab(std::u16string_view title) {
  // The title must equal the tab's first text. The match is tested before the limit, so the
  // hundredth press still counts.
  for (int step = 0; !gLastSelectedTab || FirstText(gLastSelectedTab->node->view) != title; ++step) {
    if (step == kMaxSteps) Missing("tab", title);
    Press(fake::kRight);
  }
  Wait(kSlideMilliseconds);
}

void SetupTest::FocusRow(std::u16string_view prompt) {
  const LayoutNode& row = Row(prompt);
  // Focus on any view inside the row is enough, such as its value control.
  for (int step = 0; !FocusedView() || !FocusedView()->IsDescendantOf(row.view); ++step) {
    if (step == kMaxSteps || !FocusedView()) Missing("focusable row", prompt);
    // The direction is worked out anew for each press: with the focus at 120 and the row at 300 it
    // goes down, and back up if it has passed the row.
    Press(FocusedView()->GetAbsoluteY() < row.view->GetAbsoluteY() ? fake::kDown : fake::kUp);
  }
  Wait(kSlideMilliseconds / 3);
}

// The path must not be empty, since its first entry is read as the tab.
void SetupTest::OpenPath(std::initializer_list<std::u16string_view> path) {
  SelectTab(*path.begin());
  for (const std::u16string_view prompt : std::span(path).subspan(1)) Activate(prompt);
}

void SetupTest::Activate(std::u16string_view prompt) {
  FocusRow(prompt);
  Press(fake::kEnter);
}

void SetupTest::Choose(std::u16string_view prompt, std::u16string_view option) {
  const std::vector<OptionEntry>& options =
      ValueNode(prompt).As<CComboBox>()->GetPopup().GetConstraints<OptionList>()->options;
  // Compares only the end of an option's text, and the first match wins, so a name that also ends
  // an earlier option would pick that one.
  const auto wanted = std::ranges::find_if(options, [option](const auto& each) { return each.text.ends_with(option); });
  if (wanted == options.end()) Missing("option", option);
  const auto index = static_cast<int>(wanted - options.begin());
  Activate(prompt);
  Press(fake::ScanKey(SCAN_HOME));
  // Counts from the top, where Home has put the selection. For RAID after AHCI the index is 1,
  // hence one press; each option must take exactly one.
  Press(fake::kDown, index);
  Press(fake::kEnter);
}

void SetupTest::Enter(std::u16string_view prompt, std::u16string_view text) {
  FocusRow(prompt);
  // One backspace for each character shown: a value of "120" takes three. The typing needs no
  // Enter first, only the focus.
  Press(fake::kBackspace, static_cast<int>(ShownValue(prompt).size()));
  Type(text);
  Press(fake::kEnter);
}

std::vector<std::u16string> SetupTest::Texts(const CView* inside) {
  std::vector<std::u16string> texts;
  for (const ShownText& shown : CollectTexts(inside)) texts.push_back(shown.text);
  return texts;
}

std::vector<std::u16string> SetupTest::Texts() { return Texts(ShownView()); }

// Looks within one label at a time, so a phrase that is split over two labels is not found.
bool SetupTest::Shows(std::u16string_view text) {
  return std::ranges::any_of(Texts(), [text](const std::u16string& shown) { return shown.find(text) != shown.npos; });
}

Point SetupTest::CentreOf(std::u16string_view text) {
  const std::vector<ShownText> texts = CollectTexts(ShownView());
  // Searched from the back, because what is drawn last lies in front.
  const auto found = std::find_if(texts.rbegin(), texts.rend(), [text](const auto& each) { return each.text == text; });
  if (found == texts.rend()) Missing("text", text);
  // The bounds are already clipped, so this is the centre of the visible part: of a label 40 high
  // with its lower half cut off, it is 10 below the top.
  return Centre(found->bounds);
}

// Uses the whole bounds without clipping, so the node should be in sight before a click there.
Point SetupTest::CentreOf(const LayoutNode& node) { return Centre(node.view->GetBounds()); }

std::u16string SetupTest::Focused() {
  const CControl* control = CControl::Of(FocusedView());
  // A control in a form belongs to an item whose parent is the row. Elsewhere, as in a message
  // box, the focused view's own text is used.
  const LayoutNode* row = control && control->GetItem() ? control->GetItem()->node->parent : nullptr;
  return row && row->item.IsEngine(LayoutItemKind::QuestionRow) ? PromptOf(*row) : FirstText(FocusedView());
}

std::vector<std::u16string> SetupTest::Prompts() {
  std::vector<std::u16string> prompts;
  for (const LayoutNode* row : ShownRows()) prompts.push_back(PromptOf(*row));
  return prompts;
}

// The first row wins when two have the same prompt. Missing does not return, so nothing needs to
// follow it.
LayoutNode& SetupTest::Row(std::u16string_view prompt) {
  for (LayoutNode* row : ShownRows()) {
    if (PromptOf(*row) == prompt) return *row;
  }
  Missing("row", prompt);
}

LayoutNode& SetupTest::ValueNode(std::u16string_view prompt) {
  LayoutNode* value = FindRowPart(Row(prompt), LayoutItemKind::Value);
  if (!value) Missing("value in the row", prompt);
  return *value;
}

std::u16string SetupTest::ShownValue(std::u16string_view prompt) {
  const LayoutNode& value = ValueNode(prompt);
  // A switch is read from its state, not from a label.
  if (value.widget_type == WidgetType::ToggleSwitch) return value.As<CToggleSwitch>()->IsOn() ? u"On" : u"Off";
  return FirstText(value.view);
}

bool SetupTest::ScreenShowsFrame() const {
  constexpr Pixel kColour = 0xFFFFFF;  // the screen has no alpha
  const Bitmap& frame = *CCompositor::Instance().GetBackBuffer();
  const fake::Graphics& screen = machine.graphics;
  // Equal sizes come first, so that the loops stay inside both pictures.
  if (screen.Width() != size_t(frame.Width()) || screen.Height() != size_t(frame.Height())) return false;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) {
      if ((frame.Row(y)[x] & kColour) != screen.Pixel(x, y)) return false;
    }
  }
  return true;
}

void SetupTest::Screenshot(std::string_view name) {
  const char* folder = std::getenv("KORU_SCREENSHOTS");
  if (folder) machine.graphics.SavePng(std::string(folder) + "/" + std::string(name) + ".png");
}
