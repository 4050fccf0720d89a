// Runs code that may never return. It gets a thread of its own, which takes turns with the test's, so that it can be
// left standing at a reset or in a wait for keys with everything that its stack owns.
#pragma once

#include <functional>
#include <memory>

namespace fake {

enum class Outcome {
  Returned,
  Waiting,  // for a key that the script does not have, or for an event that nothing signals
  Reset,
  Halted,
};

class Runner {
 public:
  Outcome Run(std::function<void()> code);
  // Lets code that is Waiting go on.
  Outcome Resume();
  // Hands the turn back to the test. Outside Run that is a fault.
  void Stop(Outcome outcome);

 private:
  struct Turn;
  std::shared_ptr<Turn> turn_;
};

}  // namespace fake
