// Random keys and pointer events over the whole setup, boot after boot, on the board with its hardware.
//
// Each boot runs in a child process, because a reset starts the driver anew; only the non-volatile variables go on to
// the next boot. Between two saves no variable may change in the store but for those that setup writes at once by
// design. A crash, a sanitizer report, a leak or a hang fails the test with the seed that replays it. A boot hangs when
// it spends too much of the processor's time on one step, entering setup or one event; the time that passes meanwhile
// says nothing, since a busy machine stretches it. The events are shared out between four chains of boots, which run
// side by side. The seed is fixed, so that a run of the whole suite always sends the same events; KORU_SOAK_SEED=random
// draws a new one, and any number replays a run:
//
//   KORU_SOAK_SEED=random build/host/unit_soak
//   KORU_SOAK_SEED=7 KORU_SOAK_EVENTS=1000000 build/host/unit_soak
//   KORU_SOAK_SEED=7 KORU_SOAK_EVENTS=1000000 build/host/unit_soak 'Soak/Chains.*/2'
//
// KORU_SOAK_TRACE=1 prints every event as it is sent, and KORU_SOAK_TRACE=2 the screen's texts after each.
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string_view>

#include "app/front/front_page.h"
#include "app/layout/pages.h"
#include "engine/settings/save.h"
#include "gui/root_widget.h"
#include "refboard/parts.h"
#include "tests/support/board_test.h"

namespace {

constexpr uint64_t kDefaultEvents = 20000;
// A seed that has passed; a failure with it is a fault that came with a change.
constexpr uint64_t kDefaultSeed = 1;
// A boot that is not reset ends with a power cut after this many events, so that every boot is short enough to replay.
constexpr uint64_t kEventsPerBoot = 2500;
constexpr uint64_t kEventsBetweenChecks = 20;
// Entering setup and each event take at most a quarter of a second of it on this fake firmware, under the sanitizers.
constexpr rlim_t kHangProcessorSeconds = 20;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

uint64_t Setting(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

// The process may spend `seconds` more of the processor's time, and is stopped by SIGXCPU beyond that.
void AllowProcessorTime(rlim_t seconds) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  rlimit limit{};
  getrlimit(RLIMIT_CPU, &limit);
  // The limit counts whole seconds, and the second under way may be nearly spent.
  const rlim_t spent = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1;
  limit.rlim_cur = std::min(spent + seconds, limit.rlim_max);
  setrlimit(RLIMIT_CPU, &limit);
}

enum class BootEnd { Passed, Failed, Hung };

std::ostream& operator<<(std::ostream& out, BootEnd end) {
  constexpr const char* kNames[] = {"passed", "failed", "hung"};
  return out << kNames[static_cast<size_t>(end)];
}

// Runs `boot` in a child process, which passes when it returns true.
BootEnd RunBoot(const std::function<bool()>& boot) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) std::exit(boot() ? 0 : 1);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return BootEnd::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) return BootEnd::Hung;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? BootEnd::Passed : BootEnd::Failed;
}

// What the parent and the child of one boot share.
struct Progress {
  std::atomic<uint64_t> events{0};  // sent in this boot
  std::atomic<uint32_t> saves{0};
  std::atomic<uint32_t> entries{0};
  std::atomic<bool> reset{false};
  std::atomic<bool> halted{false};
};

enum class Kind { Key, Move, Press, Release, Wheel, Pause };

struct Event {
  Kind kind = Kind::Key;
  KEY_RECORD key{};
  Point at{};
  MOUSE_BUTTON_CODE button = MOUSE_BUTTON_NONE;
  uint32_t milliseconds = 0;
  std::optional<size_t> aim;  // at which of the shown texts, counted round
};

std::string Describe(const Event& event) {
  char text[96];
  switch (event.kind) {
    case Kind::Key:
      std::snprintf(text, sizeof text, "key scan %#x char %#x shift %#x", event.key.ScanCode, event.key.UnicodeChar,
                    event.key.ShiftState);
      break;
    case Kind::Move:
      std::snprintf(text, sizeof text, "move to %d,%d", event.at.x, event.at.y);
      break;
    case Kind::Press:
      std::snprintf(text, sizeof text, "press %u at %d,%d", event.button, event.at.x, event.at.y);
      break;
    case Kind::Release:
      std::snprintf(text, sizeof text, "release at %d,%d", event.at.x, event.at.y);
      break;
    case Kind::Wheel:
      std::snprintf(text, sizeof text, "wheel %s at %d,%d", event.button == MOUSE_WHEEL_UP ? "up" : "down", event.at.x,
                    event.at.y);
      break;
    case Kind::Pause:
      std::snprintf(text, sizeof text, "pause %u ms", event.milliseconds);
      break;
  }
  return text;
}

// The keys that a person presses in setup, with how often.
struct KeyChoice {
  KEY_RECORD key;
  int weight;
};

std::vector<KeyChoice> KeyChoices() {
  std::vector<KeyChoice> keys = {
      {fake::kUp, 12},
      {fake::kDown, 14},
      {fake::kLeft, 8},
      {fake::kRight, 8},
      {fake::kEnter, 12},
      {fake::kEsc, 5},
      {fake::kTab, 3},
      {fake::ScanKey(SCAN_UP, EFI_LEFT_SHIFT_PRESSED), 1},
      {fake::Key(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED), 1},
      {fake::ScanKey(SCAN_PAGE_UP), 2},
      {fake::ScanKey(SCAN_PAGE_DOWN), 2},
      {fake::ScanKey(SCAN_HOME), 1},
      {fake::ScanKey(SCAN_END), 1},
      {fake::ScanKey(SCAN_DELETE), 1},
      {fake::kBackspace, 2},
      {fake::Key(u'+'), 3},
      {fake::Key(u'-'), 3},
      {fake::Key(u' '), 1},
  };
  for (uint16_t scan = SCAN_F1; scan <= SCAN_F10; ++scan) keys.push_back({fake::ScanKey(scan), 1});
  keys.push_back({fake::ScanKey(SCAN_F11), 1});
  keys.push_back({fake::ScanKey(SCAN_F12), 1});
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) keys.push_back({fake::Key(digit), 1});
  for (const char16_t letter : std::u16string_view(u"aeinorstyzAY")) keys.push_back({fake::Key(letter), 1});
  return keys;
}

struct BootSeed {
  uint64_t seed;
  uint64_t chain;
  uint64_t boot;
};

class Input {
 public:
  explicit Input(const BootSeed& seed) {
    std::seed_seq sequence{seed.seed, seed.seed >> 32, seed.chain, seed.boot};
    random_.seed(sequence);
    std::vector<int> weights;
    for (const KeyChoice& choice : keys_) weights.push_back(choice.weight);
    key_ = std::discrete_distribution<size_t>(weights.begin(), weights.end());
  }

  // A pointer aims at a text on the screen more often than not; `aim` is then set, and `at` is found by the caller.
  Event Next() {
    Event event;
    const int roll = Below(100);
    if (roll < 70) {
      event.key = keys_[key_(random_)].key;
      return event;
    }
    event.at = {Below(kScreenWidth), Below(kScreenHeight)};
    if (roll < 85) event.aim = static_cast<size_t>(Below(1000));
    if (roll < 80) {
      event.kind = Kind::Press;
      event.button = Below(6) == 0 ? MOUSE_BUTTON_RIGHT : MOUSE_BUTTON_LEFT;
    } else if (roll < 88) {
      event.kind = Kind::Release;
    } else if (roll < 93) {
      event.kind = Kind::Move;
    } else if (roll < 96) {
      event.kind = Kind::Wheel;
      event.button = Below(2) ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN;
    } else {
      event.kind = Kind::Pause;
      event.milliseconds = 20 + Below(1500);
    }
    return event;
  }

 private:
  int Below(size_t bound) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, bound - 1)(random_)); }

  std::mt19937_64 random_;
  const std::vector<KeyChoice> keys_ = KeyChoices();
  std::discrete_distribution<size_t> key_;
};

std::string VariableKey(const fake::Variable& variable) {
  std::string key = fake::Utf8(variable.name) + " ";
  const auto* bytes = reinterpret_cast<const uint8_t*>(&variable.guid);
  for (size_t i = 0; i < sizeof(EFI_GUID); ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    key += hex;
  }
  return key;
}

using Store = std::map<std::string, fake::Variable>;

Store StoredVariables(const fake::Variables& variables) {
  Store store;
  for (const fake::Variable& variable : variables.All()) {
    if (variable.attributes & EFI_VARIABLE_NON_VOLATILE) store[VariableKey(variable)] = variable;
  }
  return store;
}

// Setup writes these as soon as the user acts, without a save.
constexpr std::u16string_view kStoredAtOnce[] = {
    // The board's own copy of PlatformLang, which is checked itself.
    u"BoardLanguage",
    // The language goes straight to the store; a discarding leave writes the saved one back.
    u"PlatformLang",
    // Whether the user has deleted all favourites; the list itself waits for a save.
    u"CheckFavDelAll",
    // Optimize All measures each fan's lowest duty and keeps it.
    u"FanCalibrateData",
    u"FanCalibrateFlag",
    // A request to open the flash utility after the next reset, which the utility takes back when it opens.
    u"EnterQvUpdate",
    // Save as User Defaults, once confirmed.
    u"UserDefaults",
};

bool StoredAtOnce(const fake::Variable& variable) { return std::ranges::count(kStoredAtOnce, variable.name) > 0; }

bool RequestsUpdate(const Store& store) {
  for (const auto& [key, variable] : store) {
    if (variable.name == u"EnterQvUpdate") return variable.data == fake::Bytes{1};
  }
  return false;
}

// Names what changed; empty when nothing did that may not. `order_offered` says that the boot priority page has asked
// to write the order that the user dragged, which it does at once on Ok.
std::string UnsavedChanges(const Store& before, const Store& now, bool order_offered) {
  // The internet update asks whether to turn the network on, stores that at once and resets into the flash utility.
  const bool update_requested = RequestsUpdate(now) && !RequestsUpdate(before);
  std::string changed;
  const auto note = [&](const fake::Variable& variable) {
    const bool for_update = update_requested && (variable.name == u"NetworkStackVar" || variable.name == u"Setup");
    const bool dragged = order_offered && variable.name == u"BootOrder";
    if (!StoredAtOnce(variable) && !for_update && !dragged) changed += " " + fake::Utf8(variable.name);
  };
  for (const auto& [key, variable] : now) {
    const auto old = before.find(key);
    if (old == before.end() || old->second.data != variable.data || old->second.attributes != variable.attributes) {
      note(variable);
    }
  }
  for (const auto& [key, variable] : before) {
    if (!now.contains(key)) note(variable);
  }
  return changed;
}

void WriteStore(const Store& store, FILE* file) {
  for (const auto& [key, variable] : store) {
    const uint32_t name_size = variable.name.size(), data_size = variable.data.size();
    std::fwrite(&name_size, sizeof name_size, 1, file);
    std::fwrite(variable.name.data(), sizeof(char16_t), name_size, file);
    std::fwrite(&variable.guid, sizeof variable.guid, 1, file);
    std::fwrite(&variable.attributes, sizeof variable.attributes, 1, file);
    std::fwrite(&data_size, sizeof data_size, 1, file);
    std::fwrite(variable.data.data(), 1, data_size, file);
  }
  std::fflush(file);
}

std::vector<fake::Variable> ReadStore(FILE* file) {
  std::vector<fake::Variable> variables;
  std::rewind(file);
  for (uint32_t name_size; std::fread(&name_size, sizeof name_size, 1, file) == 1;) {
    fake::Variable variable;
    variable.name.resize(name_size);
    uint32_t data_size = 0;
    std::fread(variable.name.data(), sizeof(char16_t), name_size, file);
    std::fread(&variable.guid, sizeof variable.guid, 1, file);
    std::fread(&variable.attributes, sizeof variable.attributes, 1, file);
    std::fread(&data_size, sizeof data_size, 1, file);
    variable.data.resize(data_size);
    std::fread(variable.data.data(), 1, data_size, file);
    variables.push_back(std::move(variable));
  }
  return variables;
}

struct Soak : BoardTest {
  // One boot, in the child: enters setup and sends events until a reset, a halt or the boot's share of events.
  void Boot(const BootSeed& seed, uint64_t events, const std::vector<fake::Variable>& stored, Progress& progress) {
    for (const fake::Variable& variable : stored) {
      machine.variables.Set(variable.name, variable.guid, variable.data, variable.attributes);
    }
    FitHardware();
    for (const char* part : {"fan-chip", "languages", "tuning"}) refboard::FitPart(part);
    AllowProcessorTime(kHangProcessorSeconds);
    EnterSetup();
    progress.entries++;

    const uint64_t trace = Setting("KORU_SOAK_TRACE", 0);
    Input input(seed);
    Store baseline = StoredVariables(machine.variables);
    size_t saves = machine.protocols.TimesInstalled(ENGINE_EVENT_AFTER_SAVE);
    bool order_offered = false;
    const auto check = [&](uint64_t sent) {
      const Store now = StoredVariables(machine.variables);
      const size_t saved = machine.protocols.TimesInstalled(ENGINE_EVENT_AFTER_SAVE);
      if (saved != saves) {
        progress.saves += saved - saves;
        saves = saved;
      } else if (const std::string changed = UnsavedChanges(baseline, now, order_offered); !changed.empty()) {
        ADD_FAILURE() << "stored without a save, by event " << sent << ":" << changed
                      << ". The screen says:" << Screen();
        Screenshot("soak_unsaved");
      }
      baseline = now;
      order_offered = !gPendingBootOrder.empty();
    };

    for (uint64_t sent = 0; sent < events && !HasFailure(); ++sent) {
      AllowProcessorTime(kHangProcessorSeconds);
      Event event = input.Next();
      Aim(event);
      if (trace)
        std::fprintf(stderr, "soak: event %llu: %s\n", static_cast<unsigned long long>(sent), Describe(event).c_str());
      Send(event);
      if (trace > 1) std::fprintf(stderr, "soak: screen%s\n", Screen().c_str());
      progress.events = sent + 1;
      order_offered = order_offered || !gPendingBootOrder.empty();
      if (outcome == fake::Outcome::Returned || (sent + 1) % kEventsBetweenChecks == 0) check(sent);
      if (outcome == fake::Outcome::Reset || outcome == fake::Outcome::Halted) {
        check(sent);
        (outcome == fake::Outcome::Reset ? progress.reset : progress.halted) = true;
        break;
      }
      if (outcome == fake::Outcome::Returned) {
        EnterSetup();
        progress.entries++;
      }
    }
    check(events);
  }

  static std::string Screen() {
    std::string screen;
    for (const std::u16string& text : Texts()) screen += " [" + fake::Utf8(text) + "]";
    return screen;
  }

  static void Aim(Event& event) {
    if (!event.aim) return;
    const std::vector<std::u16string> texts = Texts();
    if (!texts.empty()) event.at = CentreOf(texts[*event.aim % texts.size()]);
  }

  void Send(const Event& event) {
    switch (event.kind) {
      case Kind::Key:
        Press(event.key);
        break;
      case Kind::Move:
        MoveTo(at_ = event.at);
        break;
      case Kind::Press:
        MoveTo(at_ = event.at);
        Hold(at_, button_ = event.button);
        break;
      case Kind::Release:
        Hold(at_ = event.at, button_);
        Hold(at_, button_ = MOUSE_BUTTON_NONE);
        break;
      case Kind::Wheel:
        Hold(at_ = event.at, event.button);
        Hold(at_, button_);
        break;
      case Kind::Pause:
        Wait(event.milliseconds);
        break;
    }
  }

  Point at_{kScreenWidth / 2, kScreenHeight / 2};
  MOUSE_BUTTON_CODE button_ = MOUSE_BUTTON_NONE;
};

// The events are shared out between chains of boots, which run side by side.
constexpr uint64_t kChains = 4;

struct Chains : Soak, testing::WithParamInterface<uint64_t> {};

TEST_P(Chains, RandomInputNeitherBreaksSetupNorStoresWithoutASave) {
  const uint64_t chain = GetParam();
  const char* asked = std::getenv("KORU_SOAK_SEED");
  const uint64_t seed =
      asked && std::string_view(asked) == "random" ? std::random_device()() : Setting("KORU_SOAK_SEED", kDefaultSeed);
  const uint64_t events = Setting("KORU_SOAK_EVENTS", kDefaultEvents);
  const uint64_t total = events / kChains + (chain < events % kChains);
  std::printf("soak: seed %llu, %llu events in chain %llu\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(chain));
  const std::string replay = "KORU_SOAK_SEED=" + std::to_string(seed) + " KORU_SOAK_EVENTS=" + std::to_string(events) +
                             " build/host/unit_soak '" +
                             testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "'";

  auto* progress = static_cast<Progress*>(
      mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(progress, MAP_FAILED);
  std::vector<fake::Variable> stored;
  uint64_t sent = 0;
  uint32_t boots = 0, resets = 0, halts = 0, saves = 0, entries = 0;
  const auto started = std::chrono::steady_clock::now();
  while (sent < total) {
    const uint64_t share = std::min(kEventsPerBoot, total - sent);
    const BootSeed boot_seed = {seed, chain, boots};
    FILE* handover = std::tmpfile();
    new (progress) Progress();
    const BootEnd end = RunBoot([&] {
      Boot(boot_seed, share, stored, *progress);
      WriteStore(StoredVariables(machine.variables), handover);
      // As the fixture would when the test ends.
      ForgetShownPages();
      CRootWidget::Instance().DestroyViews();
      return !HasFailure();
    });
    ASSERT_NE(end, BootEnd::Hung) << "boot " << boots << " hangs in its event " << progress->events
                                  << ", on which it spent " << kHangProcessorSeconds << " s of processor time; "
                                  << replay << " replays it";
    ASSERT_EQ(end, BootEnd::Passed) << "boot " << boots << " failed at its event " << progress->events << " of "
                                    << share << "; " << replay << " replays it";
    stored = ReadStore(handover);
    std::fclose(handover);
    sent += progress->events;
    resets += progress->reset;
    halts += progress->halted;
    saves += progress->saves;
    entries += progress->entries;
    ++boots;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soak: %llu events in %.0f s: %u boots, %u resets, %u halts, %u saves, %u entries into setup\n",
              static_cast<unsigned long long>(sent), seconds, boots, resets, halts, saves, entries);
}

INSTANTIATE_TEST_SUITE_P(Soak, Chains, testing::Range(uint64_t{0}, kChains));

TEST(HangWatch, OnlyProcessorTimeSpentOnAStepMakesAHang) {
  const auto spins = [] {
    AllowProcessorTime(1);
    for (volatile bool spinning = true; spinning;) continue;
    return true;
  };
  EXPECT_EQ(RunBoot(spins), BootEnd::Hung);
  // As a boot that a busy machine keeps waiting for the processor.
  const auto waits = [] {
    AllowProcessorTime(1);
    sleep(3);
    return true;
  };
  EXPECT_EQ(RunBoot(waits), BootEnd::Passed);
  EXPECT_EQ(RunBoot([] { return false; }), BootEnd::Failed);
}

}  // namespace
