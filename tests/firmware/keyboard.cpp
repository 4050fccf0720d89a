/*
 * Feeds console input from a queue of keys and a script of steps, through three protocols on one
 * handle that share both. Reads and checks of the wait event all go through Poll, which runs the
 * next step only after the queue has stayed empty for several polls. A step usually queues a key,
 * which that same poll then reports. When neither keys nor steps make progress for long enough,
 * Poll stops the code under test.
 */
#include "tests/firmware/keyboard.h"

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

// More than code makes that only empties the queue, or looks once whether a key is there.
constexpr size_t kPollsBeforeNextStep = 4;

Keyboard& Self() {
  RequireTpl(TPL_NOTIFY, "Console input");
  return Firmware().keyboard;
}

}  // namespace

void Keyboard::Connect() {
  simple_.Reset = [](auto*, bool) { return Self().Reset(); };
  simple_.ReadKeyStroke = [](auto*, EFI_INPUT_KEY* key) {
    KEY_RECORD record;
    // A state-only record such as kCapsLock is used up here but reported as no key; the extended
    // form delivers it.
    if (EFI_ERROR(Self().Read(&record)) || record.IsStateOnly()) return EFI_NOT_READY;
    *key = {record.ScanCode, record.UnicodeChar};
    return EFI_SUCCESS;
  };
  extended_.Reset = [](auto*, bool) { return Self().Reset(); };
  extended_.ReadKeyStrokeEx = [](auto*, EFI_KEY_DATA* key) {
    KEY_RECORD record;
    if (EFI_ERROR(Self().Read(&record))) return EFI_NOT_READY;
    *key = {{record.ScanCode, record.UnicodeChar}, {record.ShiftState, record.ToggleState}};
    return EFI_SUCCESS;
  };
  extended_.SetState = [](auto...) { return EFI_SUCCESS; };
  extended_.RegisterKeyNotify = [](auto...) { return EFI_UNSUPPORTED; };
  extended_.UnregisterKeyNotify = [](auto...) { return EFI_UNSUPPORTED; };
  key_code_.Reset = [](auto*, bool) { return Self().Reset(); };
  key_code_.ReadKey = [](auto*, KEY_RECORD* key) { return Self().Read(key); };
  simple_.WaitForKey = extended_.WaitForKeyEx = key_code_.WaitForKey =
      Firmware().events.CreateDeviceEvent([this] { return Poll(); });

  Protocols& protocols = Firmware().protocols;
  gST->ConIn = &simple_;
  gST->ConsoleInHandle = protocols.Install(&key_code_);
  protocols.Install(&extended_, gST->ConsoleInHandle);
  protocols.Install(&simple_, gST->ConsoleInHandle);
}

Keyboard& Keyboard::Queue(const KEY_RECORD& key) {
  queue_.push_back(key);
  return *this;
}

// One step for each key, so the second is queued only after the first was read and the code polls
// again.
Keyboard& Keyboard::Press(const KEY_RECORD& key, size_t times) {
  while (times--) Then([this, key] { Queue(key); });
  return *this;
}

Keyboard& Keyboard::Type(std::u16string_view text) {
  for (char16_t character : text) Press(Key(character));
  return *this;
}

Keyboard& Keyboard::Then(std::function<void()> action) {
  return Until([action = std::move(action)] {
    action();
    return true;
  });
}

Keyboard& Keyboard::Wait(uint64_t time) {
  return Until([this, time, end = std::optional<uint64_t>()]() mutable {
    const uint64_t now = Firmware().events.Now();
    // The time starts when the step first runs, not when the script is written.
    if (!end) end = now + time;
    // Holds the count at 4: the next poll makes it 5 and runs this step again, and waiting never
    // uses up patience.
    idle_polls_ = kPollsBeforeNextStep;
    return now >= *end;
  });
}

Keyboard& Keyboard::Until(std::function<bool()> condition) {
  script_.push_back(std::move(condition));
  return *this;
}

void Keyboard::Clear() {
  queue_.clear();
  script_.clear();
  idle_polls_ = 0;
}

// With an empty queue the first four polls only count, and the fifth runs a step. A step that
// returns false is tried again at each further poll.
bool Keyboard::Poll() {
  if (!queue_.empty()) return true;
  if (++idle_polls_ > kPollsBeforeNextStep && !script_.empty()) {
    // Off the script while it runs: a step may open a dialog, which polls for the steps behind it.
    auto step = std::move(script_.front());
    script_.pop_front();
    if (step()) {
      idle_polls_ = 0;
    } else {
      script_.push_front(std::move(step));
    }
  }
  if (idle_polls_ > patience) {
    // Cleared before Stop, so the next count starts afresh even if control does not come back
    // here.
    idle_polls_ = 0;
    Firmware().runner.Stop(Outcome::Waiting);
  }
  return !queue_.empty();
}

EFI_STATUS Keyboard::Read(KEY_RECORD* key) {
  if (!Poll()) {
    Firmware().events.Poll();
    return EFI_NOT_READY;
  }
  *key = queue_.front();
  queue_.pop_front();
  idle_polls_ = 0;
  return EFI_SUCCESS;
}

// Drops typed keys but leaves the script, whose keys are not in the queue yet.
EFI_STATUS Keyboard::Reset() {
  ++resets;
  queue_.clear();
  idle_polls_ = 0;
  return EFI_SUCCESS;
}

}  // namespace fake
