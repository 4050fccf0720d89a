#include "tests/firmware/runner.h"

#include <semaphore>
#include <thread>

#include "tests/firmware/firmware.h"

namespace fake {

struct Runner::Turn {
  std::binary_semaphore code{0};
  std::binary_semaphore test{0};
  Outcome outcome = Outcome::Waiting;
  std::thread thread;  // which keeps the turn alive for as long as it stands
};

Outcome Runner::Run(std::function<void()> code) {
  if (turn_ && turn_->outcome != Outcome::Returned) Firmware().events.AbandonRunningCode();
  turn_ = std::make_shared<Turn>();
  turn_->thread = std::thread([turn = turn_, code = std::move(code)] {
    turn->code.acquire();
    code();
    turn->outcome = Outcome::Returned;
    turn->test.release();
  });
  return Resume();
}

Outcome Runner::Resume() {
  if (!turn_ || turn_->outcome != Outcome::Waiting) Fault("Resume, but no code is waiting");
  turn_->code.release();
  turn_->test.acquire();
  if (turn_->outcome == Outcome::Returned) turn_->thread.join();
  return turn_->outcome;
}

void Runner::Stop(Outcome outcome) {
  if (!turn_ || turn_->thread.get_id() != std::this_thread::get_id() || turn_->outcome != Outcome::Waiting) {
    const char* what =
        outcome == Outcome::Waiting ? "waits for a key or an event that never comes" : "reset or halted the machine";
    Fault(std::string("the code ") + what + " outside Run(). The text screen:\n" + Firmware().console.Text());
  }
  // The test looks at variables and the screen while the code stands, at whatever priority that may be.
  const EFI_TPL tpl = Firmware().events.Tpl();
  Firmware().events.AbandonRunningCode();
  const std::shared_ptr<Turn> turn = turn_;
  turn->outcome = outcome;
  turn->test.release();
  turn->code.acquire();
  gBS->RaiseTPL(tpl);
}

}  // namespace fake
