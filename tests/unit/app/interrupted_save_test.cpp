// A save that fails at one of its writes, or loses the power right after one. Whichever it was, the next start boots
// and opens setup, every variable holds its old or its new value, and the passwords that the store holds still work.
//
// Each boot runs in a process of its own, forked from a test that never starts the driver: one for a save that goes
// through, one for the save that is cut short, and one for the start that follows it.
#include <sys/wait.h>
#include <unistd.h>

#include "app/layout/pages.h"
#include "engine/boot/boot_options.h"
#include "engine/engine_state.h"
#include "engine/security/passwords.h"
#include "platform/base/byte_reader.h"
#include "platform/base/strings.h"
#include "refboard/service/service_client.h"
#include "tests/support/boot_test.h"
#include "tests/support/setup_test.h"

namespace {

using Store = std::vector<fake::Variable>;
using Names = std::vector<std::u16string>;

enum class Fault { None, WriteFails, PowerGoes };

struct Passwords {
  const char16_t* administrator;
  const char16_t* user;
};
constexpr Passwords kOldPasswords = {u"oldadmin", u"olduser"};
constexpr Passwords kNewPasswords = {u"newadmin", u"newuser"};

// The writes of the save that MakeChanges prepares, in their order. The user must hear of a failed one that held a
// change, by the first prompt of a question that it holds or else by its name, unless it only records the save.
struct Write {
  const char16_t* name;
  bool told = true;
  const char16_t* prompt = nullptr;
};
constexpr Write kWrites[] = {
    {u"MyFav"},
    {u"FPLayoutOrder"},
    {u"Setup", true, u"SATA Mode"},
    {u"PlatformLang"},
    {u"Timeout"},
    {u"ZEPLVXSetup", true, u"Administrator Password"},
    {u"Boot0002"},
    {u"Boot0003"},
    {u"BootOrder"},
    {u"Boot0001"},
    {u"SettingsChanged"},
    {u"VARSTORE_OCMR_SETTINGS_NAME"},
    {u"Ventix"},
    {u"SecureBootSetup"},
    {u"NetworkStackVar"},
    {u"SIBoardItemControl"},
    {u"VentixConfig"},
    {u"ClientSettings", true, u"Note"},
    {u"SetUpdateCountVar", false},
    {u"BiosEventLog", false},
};

// The lines that the change log gains, and the variable that must hold their change before one may be logged.
constexpr std::pair<const char16_t*, const char16_t*> kLoggedChanges[] = {
    {u"Setup", u"SATA Mode [AHCI]->[RAID]"},
    {u"Setup", u"Fast Boot [Disabled]->[Enabled]"},
    {u"ClientSettings", u"Note []->[ab]"},
};

struct SaveRun {
  Store before;  // when the save began
  Store after;   // at the reset, or when the power went; without the volatile variables
  Names writes;  // every write that was tried, in order
  Names shown;   // between the save and the reset
};

struct NextStart {
  bool setup_opened = false;
  AccessLevel typed_administrator = AccessLevel::None;  // at the power-on prompt
  AccessLevel user = AccessLevel::None;
  AccessLevel stale_administrator = AccessLevel::None;  // the one of the other pair
  AccessLevel stale_user = AccessLevel::None;
  std::vector<std::string> booted;
};

// What a child process hands back through its pipe.
class Report {
 public:
  void Put(ByteSpan bytes) {
    Put(static_cast<uint32_t>(bytes.size()));
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  void Put(uint32_t number) {
    const ByteSpan bytes = BytesOf(number);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  void Put(std::u16string_view text) { Put(ElementBytes(text)); }
  void Put(const std::string& text) { Put(ElementBytes(text)); }
  void Put(const fake::Variable& variable) {
    Put(variable.name);
    Put(BytesOf(variable.guid));
    Put(variable.attributes);
    Put(ByteSpan(variable.data));
  }
  template <class T>
  void Put(const std::vector<T>& items) {
    Put(static_cast<uint32_t>(items.size()));
    for (const T& item : items) Put(item);
  }

  const fake::Bytes& Bytes() const { return bytes_; }

 private:
  fake::Bytes bytes_;
};

class Reading {
 public:
  explicit Reading(ByteSpan bytes) : reader_(bytes) {}

  fake::Bytes Bytes() {
    const ByteSpan bytes = reader_.Bytes(reader_.U32().value()).value();
    return {bytes.begin(), bytes.end()};
  }
  uint32_t Number() { return reader_.U32().value(); }
  std::u16string Text() {
    const fake::Bytes bytes = Bytes();
    return {reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / sizeof(char16_t)};
  }
  std::string NarrowText() {
    const fake::Bytes bytes = Bytes();
    return {bytes.begin(), bytes.end()};
  }
  fake::Variable Variable() {
    fake::Variable variable{.name = Text()};
    const fake::Bytes guid = Bytes();
    std::memcpy(&variable.guid, guid.data(), sizeof variable.guid);
    variable.attributes = Number();
    variable.data = Bytes();
    return variable;
  }
  template <class T>
  std::vector<T> List(T (Reading::*item)()) {
    std::vector<T> items(Number());
    for (T& each : items) each = (this->*item)();
    return items;
  }

 private:
  ByteReader reader_;
};

void Put(Report& report, const SaveRun& run) {
  report.Put(run.before);
  report.Put(run.after);
  report.Put(run.writes);
  report.Put(run.shown);
}

SaveRun Take(Reading& reading, SaveRun) {
  SaveRun run;
  run.before = reading.List(&Reading::Variable);
  run.after = reading.List(&Reading::Variable);
  run.writes = reading.List(&Reading::Text);
  run.shown = reading.List(&Reading::Text);
  return run;
}

void Put(Report& report, const NextStart& start) {
  report.Put(uint32_t{start.setup_opened});
  for (AccessLevel level : {start.typed_administrator, start.user, start.stale_administrator, start.stale_user}) {
    report.Put(static_cast<uint32_t>(level));
  }
  report.Put(start.booted);
}

NextStart Take(Reading& reading, NextStart) {
  NextStart start;
  start.setup_opened = reading.Number();
  for (AccessLevel* level : {&start.typed_administrator, &start.user, &start.stale_administrator, &start.stale_user}) {
    *level = static_cast<AccessLevel>(reading.Number());
  }
  start.booted = reading.List(&Reading::NarrowText);
  return start;
}

// Runs `boot` in a child process, on its own copy of the machine. It ends by handing a result to `finish`, which ends
// the process there and then, as a loss of power would. Nothing when the child died otherwise; its output says why.
template <class Result>
std::optional<Result> InChild(const std::function<void(const std::function<void(const Result&)>&)>& boot) {
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    boot([&](const Result& result) {
      Report report;
      Put(report, result);
      for (ByteSpan rest = report.Bytes(); !rest.empty();) {
        const ssize_t written = write(ends[1], rest.data(), rest.size());
        if (written <= 0) _exit(2);
        rest = rest.subspan(written);
      }
      std::fflush(nullptr);
      _exit(0);
    });
    _exit(3);
  }
  close(ends[1]);
  fake::Bytes bytes;
  uint8_t block[1 << 16];
  for (ssize_t count; (count = read(ends[0], block, sizeof block)) > 0;)
    bytes.insert(bytes.end(), block, block + count);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  Reading reading(bytes);
  return Take(reading, Result{});
}

Store NonVolatile(Store store) {
  std::erase_if(store, [](const fake::Variable& each) { return !(each.attributes & EFI_VARIABLE_NON_VOLATILE); });
  return store;
}

const fake::Variable* Find(const Store& store, std::u16string_view name) {
  const auto found = std::ranges::find(store, name, &fake::Variable::name);
  return found == store.end() ? nullptr : &*found;
}

fake::Bytes DataOf(const Store& store, std::u16string_view name) {
  const fake::Variable* variable = Find(store, name);
  return variable ? variable->data : fake::Bytes();
}

Names LogLines(const fake::Bytes& log) {
  Names lines;
  const std::u16string text(reinterpret_cast<const char16_t*>(log.data()), log.size() / sizeof(char16_t));
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(u'\0', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

fake::Bytes EncodedPasswords(const Passwords& passwords) {
  PasswordVariable stored;
  const auto encode = [](uint8_t* field, std::u16string_view text) {
    std::ranges::copy(text, reinterpret_cast<char16_t*>(field));
    EncodePassword(field, 2 * kPasswordLength);
  };
  encode(stored.AdministratorPassword, passwords.administrator);
  encode(stored.UserPassword, passwords.user);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&stored);
  return {bytes, bytes + sizeof stored};
}

struct InterruptedSave : SetupTest {
  // Alpha is the only active option, and the save makes Gamma the only one.
  InterruptedSave() {
    fake::FileSystem& disk = machine.AddDrive(fake::DevicePath().PciRoot().Pci(9, 0));
    uint16_t number = 0;
    for (const std::string name : {"Alpha", "Beta", "Gamma"}) {
      const std::u16string variable = kBootOptions.VariableName(++number);
      const uint32_t attributes = name == "Alpha" ? BOOT_OPTION::kActive : 0;
      disk.Write(u"\\" + variable, machine.images.Define(name, {}));
      machine.variables.Set(variable, kGlobalVariableGuid,
                            LoadOptionBytes(attributes, Widen(name), disk.path.File(u"\\" + variable).bytes()));
    }
    machine.variables.Set(u"BootOrder", kGlobalVariableGuid, ElementBytes(Words{1, 2, 3}));
    machine.variables.Set(PasswordVariable::kName, PasswordVariable::kGuid, EncodedPasswords(kOldPasswords),
                          kVariableStoredBoot);
  }

  void SetPassword(std::u16string_view prompt, std::u16string_view old, std::u16string_view text) {
    Activate(prompt);
    for (const std::u16string_view field : {old, text, text}) {
      Type(field);
      Press(fake::kEnter);
    }
    Press(fake::kEnter);
  }

  // Several questions of the board's Setup store, another driver's store, the boot order, both passwords, and the
  // favourites and front page that every save writes.
  void MakeChanges() {
    OpenPath({u"Boot", u"Fast Boot"});
    OpenPath({u"Advanced", u"SATA Configuration"});
    Choose(u"SATA Mode", u"RAID");
    Press(fake::kEsc);
    OpenPath({u"Advanced", u"Service Client"});
    Enter(u"Note", u"ab");
    Press(fake::kEsc);
    SelectTab(u"Boot");
    Choose(u"Boot Option #1", u"Gamma");
    Choose(u"Boot Option #2", u"Disabled");
    OpenPath({u"Main", u"Security"});
    SetPassword(u"Administrator Password", kOldPasswords.administrator, kNewPasswords.administrator);
    SetPassword(u"User Password", kOldPasswords.user, kNewPasswords.user);
  }

  // Saves with F10; `fault` strikes the write with index `at`.
  std::optional<SaveRun> Save(Fault fault, size_t at = 0) {
    return InChild<SaveRun>([&](const auto& finish) {
      machine.keyboard.Type(kOldPasswords.administrator).Press(fake::kEnter);
      StartBoardOnce();
      refboard::InstallServiceClient();
      EnterSetup();
      MakeChanges();
      Press(fake::ScanKey(SCAN_F10));
      SaveRun run{.before = NonVolatile(machine.variables.All())};
      machine.variables.write_status = [&](std::u16string_view name) {
        const size_t index = run.writes.size();
        run.writes.emplace_back(name);
        if (fault == Fault::WriteFails && index == at) return EFI_DEVICE_ERROR;
        if (fault == Fault::PowerGoes && index == at + 1) {
          run.writes.pop_back();
          run.after = NonVolatile(machine.variables.All());
          finish(run);
        }
        return EFI_SUCCESS;
      };
      Press(fake::kEnter);
      if (outcome == fake::Outcome::Waiting) run.shown = Texts();
      for (int box = 0; box < 3 && outcome == fake::Outcome::Waiting; ++box) Press(fake::kEnter);
      if (outcome != fake::Outcome::Reset) fake::Fault("the save did not end in a reset");
      run.after = NonVolatile(machine.variables.All());
      finish(run);
    });
  }

  // A fresh start on this store: the administrator's password at the prompt, the setup key, and leaving setup.
  std::optional<NextStart> StartOn(const Store& store, const Passwords& in_force, const Passwords& stale) {
    return InChild<NextStart>([&](const auto& finish) {
      for (const fake::Variable& variable : Store(machine.variables.All())) {
        machine.variables.Set(variable.name, variable.guid, {});
      }
      for (const fake::Variable& variable : store) {
        machine.variables.Set(variable.name, variable.guid, variable.data, variable.attributes);
      }
      machine.keyboard.Type(in_force.administrator).Press(fake::kEnter);
      PowerOnWith(fake::ScanKey(SCAN_DELETE));
      NextStart start{.setup_opened = outcome == fake::Outcome::Waiting && gShownPage,
                      .typed_administrator = gAccessLevel,
                      .user = AccessLevelOfPassword(in_force.user),
                      .stale_administrator = AccessLevelOfPassword(stale.administrator),
                      .stale_user = AccessLevelOfPassword(stale.user)};
      LeaveSetup();
      start.booted = machine.images.started;
      finish(start);
    });
  }
};

TEST_F(InterruptedSave, WritesInThisOrder) {
  const std::optional<SaveRun> run = Save(Fault::None);
  ASSERT_TRUE(run);
  Names expected;
  for (const Write& write : kWrites) expected.emplace_back(write.name);
  EXPECT_EQ(run->writes, expected);
  EXPECT_EQ(DataOf(run->after, PasswordVariable::kName), EncodedPasswords(kNewPasswords));
}

struct EachWrite : InterruptedSave, testing::WithParamInterface<std::tuple<Fault, size_t>> {
  static std::string Name(const testing::TestParamInfo<ParamType>& info) {
    const auto [fault, at] = info.param;
    return (fault == Fault::WriteFails ? "Fails_" : "PowerGoesAfter_") + fake::Utf8(kWrites[at].name);
  }
};

TEST_P(EachWrite, LeavesOldOrNewValuesAndAMachineThatStarts) {
  const auto [fault, at] = GetParam();
  const std::u16string struck = kWrites[at].name;
  const std::optional<SaveRun> saved = Save(Fault::None);
  const std::optional<SaveRun> run = Save(fault, at);
  ASSERT_TRUE(saved && run);
  ASSERT_GT(run->writes.size(), at);
  ASSERT_EQ(run->writes[at], struck);

  Names all;
  for (const Store* store : {&run->before, &run->after, &saved->after}) {
    for (const fake::Variable& variable : *store) {
      if (std::ranges::find(all, variable.name) == all.end()) all.push_back(variable.name);
    }
  }
  for (const std::u16string& name : all) {
    // When some changes were stored, it holds only theirs: see below.
    if (name == u"BiosEventLog") continue;
    const fake::Bytes now = DataOf(run->after, name);
    EXPECT_TRUE(now == DataOf(run->before, name) || now == DataOf(saved->after, name))
        << fake::Utf8(name) << " holds neither its old nor its new value";
  }

  const bool struck_a_change = DataOf(run->before, struck) != DataOf(saved->after, struck);
  if (fault == Fault::WriteFails && struck_a_change && kWrites[at].told) {
    const std::u16string told_as = kWrites[at].prompt ? kWrites[at].prompt : struck;
    const bool named = std::ranges::any_of(run->shown, [&](const std::u16string& text) {
      return text.find(u"could not be saved") != text.npos && text.find(told_as) != text.npos;
    });
    EXPECT_TRUE(named) << "nobody was told that " << fake::Utf8(struck) << " was not saved";
  }
  const fake::Bytes log = DataOf(run->after, u"BiosEventLog");
  const std::u16string log_text(reinterpret_cast<const char16_t*>(log.data()), log.size() / sizeof(char16_t));
  if (log != DataOf(run->before, u"BiosEventLog")) {
    const Names lines = LogLines(log);
    const Names saved_lines = LogLines(DataOf(saved->after, u"BiosEventLog"));
    EXPECT_TRUE(!lines.empty() && lines.front() == saved_lines.front() &&
                std::ranges::all_of(lines, [&](const auto& line) { return std::ranges::count(saved_lines, line); }))
        << "the log holds neither its old value nor the time and lines of this save";
  }
  for (const auto& [variable, line] : kLoggedChanges) {
    if (log_text.find(line) == log_text.npos) continue;
    EXPECT_EQ(DataOf(run->after, variable), DataOf(saved->after, variable))
        << "the log has \"" << fake::Utf8(line) << "\", which was not saved";
  }

  const fake::Bytes passwords = DataOf(run->after, PasswordVariable::kName);
  const bool new_passwords = passwords == EncodedPasswords(kNewPasswords);
  ASSERT_TRUE(new_passwords || passwords == EncodedPasswords(kOldPasswords));
  const std::optional<NextStart> start =
      StartOn(run->after, new_passwords ? kNewPasswords : kOldPasswords, new_passwords ? kOldPasswords : kNewPasswords);
  ASSERT_TRUE(start);
  EXPECT_TRUE(start->setup_opened);
  EXPECT_EQ(start->typed_administrator, AccessLevel::Administrator);
  EXPECT_EQ(start->user, AccessLevel::User);
  EXPECT_EQ(start->stale_administrator, AccessLevel::None);
  EXPECT_EQ(start->stale_user, AccessLevel::None);
  EXPECT_FALSE(start->booted.empty()) << "no option was booted";
}

INSTANTIATE_TEST_SUITE_P(, EachWrite,
                         testing::Combine(testing::Values(Fault::WriteFails, Fault::PowerGoes),
                                          testing::Range(size_t{0}, std::size(kWrites))),
                         EachWrite::Name);

}  // namespace
