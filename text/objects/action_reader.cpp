#include "text/objects/action_reader.h"

#include "engine/hook_invokers.h"
#include "engine/text_ui.h"
#include "engine/timer_event.h"
#include "text/objects/key_input.h"

namespace {

constexpr uint64_t kTickPeriod = 100 * kTimerMillisecond;
constexpr uint64_t kKeyWait = 50 * kTimerMillisecond;

}  // namespace

// Without its timer a reader still gives keys.
TextActionReader::TextActionReader() {
  CreateTimerEvent(&timer_, TextActionReaderTick, this, TimerPeriodic, kTickPeriod);
}

TextActionReader::~TextActionReader() { CloseTimerEvent(&timer_); }

void TextActionReader::TextActionReaderTick(EFI_EVENT, void* reader) {
  volatile uint32_t& ticks = static_cast<TextActionReader*>(reader)->ticks_;
  ticks = ticks + 1;
}

EFI_STATUS TextActionReader::GetAction() {
  if (action.kind != TextAction::Kind::None) return EFI_SUCCESS;
  if (ticks_) {
    action = {.kind = TextAction::Kind::Tick, .ticks = ticks_};
    ticks_ = 0;
    return EFI_SUCCESS;
  }
  KEY_RECORD key{};
  if (EFI_ERROR(ReadKeyWithTimeout(key, kKeyWait))) return EFI_UNSUPPORTED;
  action = {.kind = TextAction::Kind::Key, .key = key};
  return EFI_SUCCESS;
}

bool TextActionReader::NextAction() {
  ClearAction();
  return !EFI_ERROR(GetAction());
}

KEY_ACTION TextActionReader::MappedAction() const {
  if (IsKey()) return HookMapKeyToAction(&action.key);
  return IsClick() ? HookMapPointerToAction(&action.pointer) : KEY_ACTION_NONE;
}

DialogReader::DialogReader() {
  if (!gTextApplication) own_.emplace();
}

TextActionReader& DialogReader::operator*() { return own_ ? *own_ : gTextApplication->Reader(); }
