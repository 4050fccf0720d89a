// The one loop of the graphical interface. Each pass runs the requested phases, takes one key, polls the pointer, runs
// the tick clients and flushes the deferred updates.
#pragma once

#include <array>
#include <span>

#include "engine/key_actions.h"
#include "gui/pointer_device.h"
#include "platform/kit/geometry.h"
#include "platform/uefi/console.h"
#include "platform/uefi/key_code_input.h"

class CView;

enum class Phase : uint32_t { Layout = 1, Paint = 2, Animation = 3 };

// Previous and Next are the nearest enabled entries beside the focused one.
enum class FocusQuery : uint32_t { Previous = 1, Next, First, Last, LastEnabled, FirstEnabled, Focused };

class CPhaseCallback {
 public:
  virtual void OnPhase(Phase phase, uint32_t parameter) = 0;

 protected:
  ~CPhaseCallback() = default;
};

class CTickClient {
 public:
  virtual void Tick() = 0;

 protected:
  ~CTickClient() = default;
};

// Positions are in screen coordinates.
class CPointerListener {
 public:
  virtual void OnPointerMove(Point) {}
  virtual void OnLeftDown(Point) {}
  virtual void OnLeftUp(Point) {}
  virtual void OnRightDown(Point) {}
  virtual void OnRightUp(Point) {}
  virtual void OnMiddleButton(Point) {}
  virtual void ResetHover() {}
  // The release that follows is no click.
  virtual void CancelPress() {}

 protected:
  ~CPointerListener() = default;
};

// Takes the keys and keeps an order of focusable views; CFocusChain is the one that the toolkit brings.
class CKeyListener {
 public:
  virtual void OnKeyAction(KEY_ACTION action) = 0;
  virtual void AddFocusable(CView* /*view*/, bool /*enabled*/) {}
  virtual void FocusFirst() {}
  virtual void ReorderGroup(std::span<CView* const> /*views*/) {}
  virtual void InsertAfter(CView* /*view*/, std::span<CView* const> /*views*/) {}
  virtual void RemoveRange(CView* /*view*/, std::span<CView* const> /*views*/) {}
  virtual void Clear() {}
  virtual void SetFocus(CView* /*view*/) {}
  virtual CView* Query(FocusQuery /*kind*/) { return nullptr; }

 protected:
  ~CKeyListener() = default;
};

// While this is set, every RunModal returns after its current pass. The loop never clears it.
extern bool gModalAbort;

class CEventLoop {
 public:
  static constexpr uint32_t kNoSlot = 0xFFFFFFFF;

  static CEventLoop& Instance();

  // Runs until RequestExit.
  void Run();
  // One pass of Run, which alone serves the application and the engine, and frees destroyed views.
  void RunPass();
  void RequestExit() { exit_ = true; }
  bool IsExitRequested() const { return exit_; }

  // Runs until RequestModalExit. One flag serves all levels and stays set: ending a loop ends those under it too.
  void RunModal();
  void RequestModalExit() { modal_exit_ = true; }
  // For a loop that has ended, and whose end is not meant for those under it.
  void WithdrawModalExit() { modal_exit_ = false; }
  bool IsModalExitRequested() const { return modal_exit_; }

  // Ends Run and every modal loop after their current pass, and each one started later at its first, until Reset.
  void RequestClose() { closing_ = true; }
  bool IsClosing() const { return closing_; }

  // Brings the screen up to date, without input and ticks.
  void PaintOnly();

  // Forgets what an earlier run of setup left behind, and looks for the keyboard again.
  void Reset();

  // Registering the same callback again returns the slot that it has.
  uint32_t AddPhaseCallback(CPhaseCallback* callback, Phase phase, uint32_t parameter);
  // For the next pass.
  void RequestPhase(Phase phase) { phase_due_[static_cast<size_t>(phase)] = true; }
  bool IsPhaseRequested(Phase phase) const { return phase_due_[static_cast<size_t>(phase)]; }
  // At once.
  void FirePhase(Phase phase);

  // The Add functions return false when the table is full. Removing what is not there does nothing.
  bool AddTickClient(CTickClient* client, uint32_t interval_ms);
  void RemoveTickClient(CTickClient* client);
  bool AddKeyListener(CKeyListener* listener);
  void RemoveKeyListener(CKeyListener* listener);
  bool AddPointerListener(CPointerListener* listener);
  void RemovePointerListener(CPointerListener* listener);

  // These go to every key listener.
  void AddFocusable(CView* view, bool enabled);
  void FocusFirst();
  void SetFocus(CView* view);
  void ClearFocusChains();
  void ReorderFocusGroup(std::span<CView* const> views);
  void InsertFocusables(CView* after, std::span<CView* const> views);
  void RemoveFocusables(CView* after, std::span<CView* const> views);
  CView* QueryFocus(FocusQuery kind);

  // The key, or the wheel step, that was dispatched last.
  const KEY_RECORD& GetKey() const { return key_; }
  // False when keys come through the key-code protocol, or not at all.
  bool UsesTextInputEx() const { return text_input_ex_ != nullptr; }
  bool HasKeyboard() const { return key_code_input_ || text_input_ex_; }
  // Forgets what was typed while a pass was held up, by a drive that times out for one, so that it cannot answer what
  // is shown next.
  void DropTypedKeys();

  // The device stays the caller's.
  void SetPointerDevice(PointerDevice* device) { pointer_device_ = device; }
  PointerDevice* GetPointerDevice() const { return pointer_device_; }
  Point GetPointerPosition() const { return pointer_; }
  bool IsLeftDown() const { return left_down_; }
  // Keeps the click that opens a dialog from acting on it.
  void ClearLeftDown() { left_down_ = false; }
  void ResetHover();
  // Ends any press or drag without a click.
  void CancelPointerCapture();

 private:
  struct PhaseEntry {
    CPhaseCallback* callback = nullptr;
    Phase phase = Phase::Layout;
    uint32_t parameter = 0;
  };
  struct TickEntry {
    CTickClient* client = nullptr;
    uint32_t interval_ms = 0;
    uint64_t last_tick_ms = 0;
  };

  CEventLoop();

  void RunPhases();
  void RunPhasesAndInput();
  bool PollKeyboard();
  bool ReadKey();
  void DispatchKeyAction();
  bool PollPointer();
  void DispatchButtons(const PointerState& state);
  void SendPointer(void (CPointerListener::*event)(Point));
  void RunTickClients();

  bool exit_ = false;
  bool modal_exit_ = false;
  bool closing_ = false;
  std::array<bool, 4> phase_due_{};

  KEYCODE_INPUT_PROTOCOL* key_code_input_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_ex_ = nullptr;
  KEY_RECORD key_{};

  PointerDevice* pointer_device_ = nullptr;
  Point pointer_;
  bool left_down_ = false;
  bool right_down_ = false;

  std::array<CKeyListener*, 5> key_listeners_{};
  std::array<CPointerListener*, 5> pointer_listeners_{};
  std::array<TickEntry, 20> tick_clients_{};
  std::array<PhaseEntry, 10> phase_callbacks_{};
};
