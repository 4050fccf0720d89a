#include "gui/event_loop.h"

#include "engine/hook_invokers.h"
#include "gui/compositor.h"
#include "gui/host.h"
#include "gui/time.h"
#include "platform/base/protocol.h"

bool gModalAbort;

namespace {

template <typename Listener, size_t kCount>
bool AddToTable(std::array<Listener*, kCount>& table, Listener* listener) {
  auto slot = std::find(table.begin(), table.end(), listener);
  if (slot == table.end()) slot = std::find(table.begin(), table.end(), nullptr);
  if (slot == table.end()) return false;
  *slot = listener;
  return true;
}

template <typename Listener, size_t kCount>
void RemoveFromTable(std::array<Listener*, kCount>& table, Listener* listener) {
  std::replace(table.begin(), table.end(), listener, static_cast<Listener*>(nullptr));
}

// Reads each slot just before its call, since listeners come and go meanwhile.
template <typename Listener, size_t kCount, typename Method, typename... Arguments>
void CallAll(const std::array<Listener*, kCount>& table, Method method, Arguments... arguments) {
  for (Listener* listener : table) {
    if (listener) (listener->*method)(arguments...);
  }
}

}  // namespace

CEventLoop& CEventLoop::Instance() {
  static CEventLoop loop;
  return loop;
}

CEventLoop::CEventLoop() { Reset(); }

void CEventLoop::Reset() {
  exit_ = modal_exit_ = closing_ = left_down_ = right_down_ = false;
  key_ = {};
  key_code_input_ = HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  text_input_ex_ = key_code_input_ ? nullptr : HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  for (TickEntry& entry : tick_clients_) {
    if (entry.client) entry.last_tick_ms = NowMilliseconds();
  }
}

void CEventLoop::Run() {
  exit_ = false;
  while (!exit_ && !closing_) RunPass();
}

void CEventLoop::RunPass() {
  RunPhasesAndInput();
  OnMainLoopPass();
  CUpdateQueue::Instance().Flush();
  CView::FreeDestroyedViews();
  if (pointer_device_ && pointer_device_->GetMouse()) pointer_device_->GetMouse()->EndOfPass(pointer_device_);
}

void CEventLoop::RunModal() {
  modal_exit_ = false;
  while (!modal_exit_) {
    RunPhasesAndInput();
    CUpdateQueue::Instance().Flush();
    if (gModalAbort || closing_) modal_exit_ = true;
  }
}

void CEventLoop::PaintOnly() {
  CUpdateQueue::Instance().Flush();
  RunPhases();
}

void CEventLoop::RunPhases() {
  for (Phase phase : {Phase::Layout, Phase::Paint, Phase::Animation}) {
    if (std::exchange(phase_due_[static_cast<size_t>(phase)], false)) FirePhase(phase);
  }
}

void CEventLoop::RunPhasesAndInput() {
  RunPhases();
  PollKeyboard();
  PollPointer();
  RunTickClients();
}

uint32_t CEventLoop::AddPhaseCallback(CPhaseCallback* callback, Phase phase, uint32_t parameter) {
  for (uint32_t slot = 0; slot < phase_callbacks_.size(); ++slot) {
    PhaseEntry& entry = phase_callbacks_[slot];
    if (entry.callback && (entry.callback != callback || entry.phase != phase)) continue;
    entry = {callback, phase, parameter};
    return slot;
  }
  return kNoSlot;
}

void CEventLoop::FirePhase(Phase phase) {
  for (const PhaseEntry& entry : phase_callbacks_) {
    if (entry.callback && entry.phase == phase) entry.callback->OnPhase(phase, entry.parameter);
  }
}

bool CEventLoop::AddTickClient(CTickClient* client, uint32_t interval_ms) {
  for (TickEntry& entry : tick_clients_) {
    if (entry.client) continue;
    entry = {client, std::max(interval_ms, 1u), NowMilliseconds()};
    return true;
  }
  return false;
}

void CEventLoop::RemoveTickClient(CTickClient* client) {
  for (TickEntry& entry : tick_clients_) {
    if (entry.client == client) entry = {};
  }
}

void CEventLoop::RunTickClients() {
  const uint64_t now = NowMilliseconds();
  for (TickEntry& entry : tick_clients_) {
    if (!entry.client || now < entry.last_tick_ms + entry.interval_ms) continue;
    // Booked before the calls: a tick may open a modal loop, which comes through here again.
    const uint64_t ticks = (now - entry.last_tick_ms) / entry.interval_ms;
    entry.last_tick_ms += ticks * entry.interval_ms;
    for (uint64_t i = 0; i < ticks && entry.client; ++i) entry.client->Tick();
  }
}

bool CEventLoop::AddKeyListener(CKeyListener* listener) { return AddToTable(key_listeners_, listener); }

bool CEventLoop::AddPointerListener(CPointerListener* listener) { return AddToTable(pointer_listeners_, listener); }

void CEventLoop::RemoveKeyListener(CKeyListener* listener) { RemoveFromTable(key_listeners_, listener); }

void CEventLoop::RemovePointerListener(CPointerListener* listener) { RemoveFromTable(pointer_listeners_, listener); }

void CEventLoop::AddFocusable(CView* view, bool enabled) {
  CallAll(key_listeners_, &CKeyListener::AddFocusable, view, enabled);
}

void CEventLoop::FocusFirst() { CallAll(key_listeners_, &CKeyListener::FocusFirst); }

void CEventLoop::SetFocus(CView* view) { CallAll(key_listeners_, &CKeyListener::SetFocus, view); }

void CEventLoop::ClearFocusChains() { CallAll(key_listeners_, &CKeyListener::Clear); }

void CEventLoop::ReorderFocusGroup(std::span<CView* const> views) {
  CallAll(key_listeners_, &CKeyListener::ReorderGroup, views);
}

void CEventLoop::InsertFocusables(CView* after, std::span<CView* const> views) {
  CallAll(key_listeners_, &CKeyListener::InsertAfter, after, views);
}

void CEventLoop::RemoveFocusables(CView* after, std::span<CView* const> views) {
  CallAll(key_listeners_, &CKeyListener::RemoveRange, after, views);
}

CView* CEventLoop::QueryFocus(FocusQuery kind) {
  CView* answer = nullptr;
  for (CKeyListener* listener : key_listeners_) {
    if (CView* view = listener ? listener->Query(kind) : nullptr) answer = view;
  }
  return answer;
}

bool CEventLoop::PollKeyboard() {
  if (!ReadKey()) return false;
  DispatchKeyAction();
  return true;
}

bool CEventLoop::ReadKey() {
  if (key_code_input_) {
    auto read = [this](KEY_RECORD& key) {
      return !EFI_ERROR(key_code_input_->ReadKey(key_code_input_, &key)) && !key.IsStateOnly();
    };
    KEY_RECORD key{};
    if (!read(key)) return false;
    key_ = key;
    // A held key must not go on acting after it is let go, so what piled up during a slow pass is dropped.
    while (read(key)) {
    }
    return true;
  }
  EFI_KEY_DATA data{};
  if (!text_input_ex_ || EFI_ERROR(text_input_ex_->ReadKeyStrokeEx(text_input_ex_, &data))) return false;
  key_ = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState};
  return true;
}

void CEventLoop::DropTypedKeys() {
  while (ReadKey()) {
  }
  key_ = {};
}

void CEventLoop::DispatchKeyAction() {
  const KEY_RECORD key = key_;
  CallAll(key_listeners_, &CKeyListener::OnKeyAction, HookMapKeyToAction(&key));
}

bool CEventLoop::PollPointer() {
  PointerState state;
  if (!pointer_device_ || EFI_ERROR(pointer_device_->GetState(state))) return false;
  if (state.wheel_up || state.wheel_down) {
    key_ = {.ScanCode = state.wheel_up ? SCAN_UP : SCAN_DOWN, .ToggleState = key_.ToggleState};
    DispatchKeyAction();
    return true;
  }
  pointer_ = {static_cast<int32_t>(state.x), static_cast<int32_t>(state.y)};
  DispatchButtons(state);
  if (CView* cursor = CCompositor::Instance().GetCursorView()) {
    cursor->SetLeft(pointer_.x);
    cursor->SetTop(pointer_.y);
  }
  return true;
}

// The buttons are booked before any listener runs, so that a modal loop opened by one does not report them again.
void CEventLoop::DispatchButtons(const PointerState& state) {
  const bool left_was_down = std::exchange(left_down_, state.left);
  const bool right_was_down = std::exchange(right_down_, state.right && !state.left);
  using Listener = CPointerListener;
  // Both buttons use the one capture, so the old button lets go of it first. Otherwise a drag would miss its release.
  if (state.left) {
    if (right_was_down) SendPointer(&Listener::OnRightUp);
    SendPointer(left_was_down ? &Listener::OnPointerMove : &Listener::OnLeftDown);
  } else if (state.right) {
    if (left_was_down) SendPointer(&Listener::OnLeftUp);
    // That release may have run a dialog, which outlasted the right button.
    if (right_down_) SendPointer(right_was_down ? &Listener::OnPointerMove : &Listener::OnRightDown);
  } else if (state.middle) {
    SendPointer(&Listener::OnMiddleButton);
    if (right_was_down) SendPointer(&Listener::OnRightUp);
    if (left_was_down) SendPointer(&Listener::OnLeftUp);
  } else {
    if (left_was_down) SendPointer(&Listener::OnLeftUp);
    if (right_was_down) SendPointer(&Listener::OnRightUp);
    SendPointer(&Listener::OnPointerMove);
  }
}

void CEventLoop::SendPointer(void (CPointerListener::*event)(Point)) { CallAll(pointer_listeners_, event, pointer_); }

void CEventLoop::ResetHover() { CallAll(pointer_listeners_, &CPointerListener::ResetHover); }

void CEventLoop::CancelPointerCapture() {
  CallAll(pointer_listeners_, &CPointerListener::CancelPress);
  CallAll(pointer_listeners_, &CPointerListener::OnLeftUp, Point{});
  // The first listener is the input dispatcher; the others are drags.
  std::fill(pointer_listeners_.begin() + 1, pointer_listeners_.end(), nullptr);
}
