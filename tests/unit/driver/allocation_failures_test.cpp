// Each pool allocation on the way from the driver's entry to a saved setting, and to a boot, fails in turn. The way may
// end anywhere after that, but without a crash, and every variable holds what it held before or what the whole way
// writes into it.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "app/layout/pages.h"
#include "engine/boot/boot_options.h"
#include "engine/power_on/post_and_boot.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/engine_service.h"
#include "refboard/pictures/image_resources.h"
#include "tests/support/boot_test.h"
#include "tests/support/setup_test.h"

namespace {

using fake::Outcome;

// Allocations that each stretch of a way gets to fail; a shorter stretch fails each of its own.
constexpr size_t kSamplesPerStretch = 12;

// A variable's attributes and bytes, or nothing when it is absent.
using VariableKey = std::pair<std::u16string, std::string>;
using Store = std::map<VariableKey, std::pair<uint32_t, fake::Bytes>>;

std::string GuidText(const EFI_GUID& guid) { return {reinterpret_cast<const char*>(&guid), sizeof guid}; }

Store Snapshot(const fake::Variables& variables) {
  Store store;
  for (const fake::Variable& variable : variables.All()) {
    store[{variable.name, GuidText(variable.guid)}] = {variable.attributes, variable.data};
  }
  return store;
}

// What a clean run of a way reports to the run that fails an allocation.
struct CleanRun {
  Outcome outcome;
  Store store;
  std::vector<size_t> stretch_ends;  // allocations made by the end of each stretch
};

void WriteBytes(FILE* file, const void* bytes, size_t size) {
  fwrite(&size, sizeof size, 1, file);
  fwrite(bytes, 1, size, file);
}

std::string ReadBytes(FILE* file) {
  size_t size = 0;
  if (fread(&size, sizeof size, 1, file) != 1) return {};
  std::string bytes(size, '\0');
  if (fread(bytes.data(), 1, size, file) != size) return {};
  return bytes;
}

void Write(FILE* file, const CleanRun& run) {
  WriteBytes(file, &run.outcome, sizeof run.outcome);
  WriteBytes(file, run.stretch_ends.data(), run.stretch_ends.size() * sizeof(size_t));
  for (const auto& [key, value] : run.store) {
    WriteBytes(file, key.first.data(), key.first.size() * sizeof(char16_t));
    WriteBytes(file, key.second.data(), key.second.size());
    WriteBytes(file, &value.first, sizeof value.first);
    WriteBytes(file, value.second.data(), value.second.size());
  }
}

CleanRun Read(FILE* file) {
  CleanRun run;
  const std::string outcome = ReadBytes(file);
  memcpy(&run.outcome, outcome.data(), std::min(outcome.size(), sizeof run.outcome));
  const std::string ends = ReadBytes(file);
  run.stretch_ends.resize(ends.size() / sizeof(size_t));
  if (!ends.empty()) memcpy(run.stretch_ends.data(), ends.data(), ends.size());
  for (std::string name; !(name = ReadBytes(file)).empty();) {
    const std::string guid = ReadBytes(file);
    const std::string attributes = ReadBytes(file);
    const std::string data = ReadBytes(file);
    auto& value = run.store[{std::u16string(reinterpret_cast<const char16_t*>(name.data()), name.size() / 2), guid}];
    memcpy(&value.first, attributes.data(), sizeof value.first);
    value.second.assign(data.begin(), data.end());
  }
  return run;
}

struct MainRoad;

struct Stretch {
  const char* name;
  void (MainRoad::*run)();
};

struct Way {
  const char* name;
  // Starts from what a clean save through setup left in the store, so that the driver finds its own variables.
  bool after_a_save;
  Outcome end;
  std::vector<Stretch> stretches;
};

struct Failure {
  size_t way;
  size_t stretch;
  size_t sample;
};

struct MainRoad : SetupTest, testing::WithParamInterface<Failure> {
  MainRoad() {
    const fake::DevicePath disk_path = fake::DevicePath().PciRoot().Pci(9, 0);
    fake::FileSystem& disk = machine.AddDrive(disk_path);
    disk.Write(u"\\os.efi", machine.images.Define("os", {.entry = [](auto, auto&) -> EFI_STATUS { HaltForever(); }}));
    machine.variables.Set(kBootOptions.VariableName(1), kGlobalVariableGuid,
                          LoadOptionBytes(BOOT_OPTION::kActive, u"os", disk_path.File(u"\\os.efi").bytes()));
    machine.variables.SetValue(u"BootOrder", kGlobalVariableGuid, uint16_t{1});
    // No key may wait for the timer that watches the hot keys at power-on.
    machine.variables.SetValue(u"Timeout", kSetupVariableGuid, uint16_t{0});
    // The board's other drivers have started before this one; their allocations are not on the way.
    FitBoard();
    refboard::InstallImageResources();
    board_started = true;
  }

  // Runs the way, and counts the allocations of each stretch unless one of them is to fail.
  std::vector<size_t> Travel(const Way& way, std::optional<size_t> failing = std::nullopt) {
    size_t allocations = 0;
    machine.memory.fail_if = [&allocations, failing](size_t) { return allocations++ == failing; };
    std::vector<size_t> ends;
    for (const Stretch& stretch : way.stretches) {
      if (stopped) break;
      (this->*stretch.run)();
      ends.push_back(allocations);
    }
    machine.memory.fail_if = nullptr;
    return ends;
  }

  // In a child process, which is a boot of its own. A busy machine may refuse a process for a moment.
  CleanRun TravelCleanly(const Way& way) {
    FILE* report = std::tmpfile();
    if (!report) fake::Fault("no file for the clean run's report");
    std::fflush(nullptr);
    pid_t child = fork();
    for (int attempt = 0; child < 0 && (errno == EAGAIN || errno == ENOMEM) && attempt < 100; ++attempt) {
      usleep(100'000);
      child = fork();
    }
    if (child < 0) fake::Fault(std::string("cannot start the clean run: ") + std::strerror(errno));
    if (child == 0) {
      CleanRun run;
      run.stretch_ends = Travel(way);
      run.outcome = outcome;
      run.store = Snapshot(machine.variables);
      Write(report, run);
      std::fflush(report);
      _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) fake::Fault(std::string("lost the clean run: ") + std::strerror(errno));
    }
    if (status != 0) fake::Fault(Format("the clean run ended with status %x", status));
    std::rewind(report);
    CleanRun run = Read(report);
    std::fclose(report);
    return run;
  }

  // What the store holds after the reset that ends a run: what the run stored, and what the board has published since.
  void Restore(const Store& store) {
    for (const fake::Variable& variable : std::vector(machine.variables.All())) {
      if (variable.attributes & EFI_VARIABLE_NON_VOLATILE) machine.variables.Set(variable.name, variable.guid, {});
    }
    for (const auto& [key, value] : store) {
      if (!(value.first & EFI_VARIABLE_NON_VOLATILE)) continue;
      EFI_GUID guid;
      memcpy(&guid, key.second.data(), sizeof guid);
      machine.variables.Set(key.first, guid, value.second, value.first);
    }
  }

  void EnterDriver() {
    entry_status = RunDriverEntry();
    stopped = EFI_ERROR(entry_status);
  }

  void PowerOnIntoSetup() {
    machine.keyboard.Queue(fake::ScanKey(SCAN_DELETE));
    Run(ProcessPostAndBoot);
    for (int pass = 0; pass < 1000 && outcome == Outcome::Waiting && !gShownPage; ++pass) Settle();
  }

  // By keys only, so that a run that goes astray after a failure still presses the same ones.
  void OpenBootPage() {
    Press(fake::kRight, 4);
    Wait(500);
  }
  void ToggleFastBoot() { Press(fake::kEnter); }
  void ListChanges() { Press(fake::ScanKey(SCAN_F10)); }
  void Save() { Press(fake::kEnter); }

  void PowerOnAndBoot() { Run(ProcessPostAndBoot); }

  bool stopped = false;
  EFI_STATUS entry_status = EFI_SUCCESS;
};

const std::vector<Stretch> kThroughSetup = {
    {"driver entry", &MainRoad::EnterDriver},        {"power-on into setup", &MainRoad::PowerOnIntoSetup},
    {"opening a page", &MainRoad::OpenBootPage},     {"changing a value", &MainRoad::ToggleFastBoot},
    {"listing the changes", &MainRoad::ListChanges}, {"saving", &MainRoad::Save}};
const std::vector<Stretch> kToABoot = {{"driver entry", &MainRoad::EnterDriver},
                                       {"power-on and boot", &MainRoad::PowerOnAndBoot}};

const Way kWays[] = {
    {"setup", false, Outcome::Reset, kThroughSetup},
    {"boot", false, Outcome::Halted, kToABoot},
    {"setup_again", true, Outcome::Reset, kThroughSetup},
    {"boot_again", true, Outcome::Halted, kToABoot},
};

std::string Describe(const Store::value_type* variable) {
  if (!variable) return "absent";
  return Format("attributes %x, %d bytes", variable->second.first, variable->second.second.size());
}

TEST_P(MainRoad, AFailedAllocationDamagesNoVariable) {
  const auto [way_index, stretch_index, sample] = GetParam();
  const Way& way = kWays[way_index];
  if (way.after_a_save) Restore(TravelCleanly(kWays[0]).store);
  const CleanRun clean = TravelCleanly(way);
  ASSERT_EQ(clean.stretch_ends.size(), way.stretches.size());
  ASSERT_EQ(clean.outcome, way.end) << "the way leads elsewhere even without a failure";
  const size_t start = stretch_index == 0 ? 0 : clean.stretch_ends[stretch_index - 1];
  const size_t length = clean.stretch_ends[stretch_index] - start;
  if (sample >= length) GTEST_SKIP() << "the stretch has only " << length << " allocations";
  const size_t failing = start + sample * length / std::min(length, kSamplesPerStretch);
  SCOPED_TRACE(Format("allocation %d of %d, in %s", failing - start, length, way.stretches[stretch_index].name));

  const Store before = Snapshot(machine.variables);
  Travel(way, failing);
  EXPECT_EQ(machine.memory.Failures(), 1u);
  const Store after = Snapshot(machine.variables);

  std::set<VariableKey> keys;
  for (const Store* store : {&before, &after, &clean.store}) {
    for (const auto& [key, value] : *store) keys.insert(key);
  }
  const auto find = [](const Store& store, const VariableKey& key) -> const Store::value_type* {
    const auto found = store.find(key);
    return found == store.end() ? nullptr : &*found;
  };
  const auto same = [](const Store::value_type* a, const Store::value_type* b) {
    return a == b || (a && b && a->second == b->second);
  };
  // A volatile variable is gone after the next reset, and a way that goes astray may write others than the clean one.
  const auto is_stored = [](const Store::value_type* variable) {
    return variable && (variable->second.first & EFI_VARIABLE_NON_VOLATILE);
  };
  for (const VariableKey& key : keys) {
    const auto* now = find(after, key);
    if (!is_stored(now) && !is_stored(find(before, key)) && !is_stored(find(clean.store, key))) continue;
    EXPECT_TRUE(same(now, find(before, key)) || same(now, find(clean.store, key)))
        << fake::Utf8(key.first) << " is " << Describe(now) << "; before " << Describe(find(before, key))
        << ", after a clean run " << Describe(find(clean.store, key));
  }
  // A driver that cannot start leaves nothing that others could rely on; one that stops the machine has booted.
  if (EFI_ERROR(entry_status)) {
    EXPECT_EQ(entry_status, EFI_OUT_OF_RESOURCES);
    EXPECT_FALSE(LocateProtocol<ENGINE_SERVICE_PROTOCOL>());
  }
  if (outcome == Outcome::Halted) {
    EXPECT_THAT(machine.images.started, testing::Contains("os"));
  }
}

std::vector<Failure> AllFailures() {
  std::vector<Failure> failures;
  for (size_t way = 0; way < std::size(kWays); ++way) {
    for (size_t stretch = 0; stretch < kWays[way].stretches.size(); ++stretch) {
      for (size_t sample = 0; sample < kSamplesPerStretch; ++sample) failures.push_back({way, stretch, sample});
    }
  }
  return failures;
}

std::string FailureName(const testing::TestParamInfo<Failure>& info) {
  std::string name = Format("%s_%s_%d", kWays[info.param.way].name,
                            kWays[info.param.way].stretches[info.param.stretch].name, info.param.sample);
  for (char& c : name) c = isalnum(c) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(, MainRoad, testing::ValuesIn(AllFailures()), FailureName);

}  // namespace
