// Every other test trusts the fake firmware to notice misuse, so that is what is checked here.
#include "tests/firmware/firmware.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;

constexpr EFI_GUID kSomeGuid = Guid("11111111-2222-3333-4444-555555555555");

struct FakeFirmware : testing::Test {
  fake::Machine& machine = fake::PowerOn();
};

TEST_F(FakeFirmware, MisuseEndsTheTest) {
  Buffer block = Buffer::Allocate(8);
  // The statement runs in a child process, so in this one the block is still allocated and Buffer
  // can free it as usual.
  EXPECT_DEATH((gBS->FreePool(block.data()), gBS->FreePool(block.data())), "freed already");
  // The temporary ScopedTpl lives until the end of the whole expression, so the priority is still
  // raised when the right-hand side runs. The three levels tried are each just too high or higher:
  // pool calls are allowed up to TPL_NOTIFY, variable services up to TPL_CALLBACK, and
  // WaitForEvent only at TPL_APPLICATION.
  EXPECT_DEATH((ScopedTpl(TPL_HIGH_LEVEL), Buffer::Allocate(1)), "AllocatePool is forbidden");
  EXPECT_DEATH((ScopedTpl(TPL_NOTIFY), GetVariableData(u"Any", kSomeGuid)), "variable service is forbidden");
  size_t index;
  EXPECT_DEATH((ScopedTpl(TPL_CALLBACK), gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index)), "WaitForEvent");
  // The priority is fine this time, but no key is queued and none can arrive, so the fake ends the
  // test where it would otherwise hang.
  EXPECT_DEATH(gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index), "never comes");
}

// On a thread of its own, so that no stale copy of the pointer stays on a stack.
void ExitAfter(fake::Machine& machine, std::function<void()> code) {
  machine.Run(code);
  // LeakSanitizer looks for lost blocks as the process exits and turns the status 0 into a failure
  // if it finds one.
  std::exit(0);
}

TEST_F(FakeFirmware, LostBlocksEventsAndFilesAreReported) {
  const auto failed = [](int status) { return status != 0; };
  // The counterexample: this Buffer frees its block, so the exit is a normal one. In the next two
  // cases Release gives up ownership and nobody takes it over.
  EXPECT_EXIT(ExitAfter(machine, [] { Buffer::Allocate(8); }), ExitedWithCode(0), "");
  EXPECT_EXIT(ExitAfter(machine, [] { (void)Buffer::Allocate(8).Release(); }), failed, "LeakSanitizer");
  EXPECT_EXIT(ExitAfter(machine, [] { ScopedEvent::Create(EVT_TIMER).Release(); }), failed, "LeakSanitizer");
  auto* drive = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(machine.AddUsbStick().handle);
  EXPECT_EXIT(ExitAfter(machine,
                        [&] {
                          // A raw pointer that nothing closes, so the opened root directory is
                          // lost when the lambda returns.
                          EFI_FILE_PROTOCOL* root;
                          drive->OpenVolume(drive, &root);
                        }),
              failed, "LeakSanitizer");
}

TEST_F(FakeFirmware, NotificationsWaitForThePriorityToDrop) {
  int ticks = 0;
  const auto timer = ScopedEvent::Timer(
      TimerPeriodic, kTimerSecond, [](EFI_EVENT, void* count) { ++*static_cast<int*>(count); }, &ticks);
  machine.events.Advance(3 * kTimerSecond);
  EXPECT_EQ(ticks, 3);
  {
    const ScopedTpl lock(TPL_CALLBACK);
    // Five seconds pass while TPL_CALLBACK holds the notification back. The timer expires five
    // times, but a notification that is already pending is not queued again, so ticks goes from 3
    // to 4 and not to 8.
    gBS->Stall(5'000'000);
    EXPECT_EQ(ticks, 3);
  }
  EXPECT_EQ(ticks, 4);
  // The clock has moved on by the 3 seconds advanced and the 5 stalled, whether or not the
  // notifications could run.
  EXPECT_EQ(machine.rtc.Now().Second, 8);
}

TEST_F(FakeFirmware, ANewRegistrationFindsEarlierProtocolsOnce) {
  int early, late;
  machine.protocols.Install(kSomeGuid, &early);
  const auto event = ScopedEvent::Create(0);
  void *key, *found;
  // Registering does not signal the event, even though one instance exists already. A driver that
  // waits for the signal alone would miss it.
  gBS->RegisterProtocolNotify(&kSomeGuid, event.get(), &key);
  EXPECT_FALSE(event.IsSignaled());
  machine.protocols.Install(kSomeGuid, &late);
  EXPECT_TRUE(event.IsSignaled());
  std::vector<void*> seen;
  while (gBS->LocateProtocol(&kSomeGuid, key, &found) == EFI_SUCCESS) seen.push_back(found);
  EXPECT_THAT(seen, ElementsAre(&early, &late));
}

TEST_F(FakeFirmware, CodeCanBeLeftWaitingResumedAndReset) {
  std::u16string typed;
  // Polls instead of waiting for an event, so the fake itself has to notice that the code makes no
  // progress without a key. The buffer is held across that pause and is still in use when the
  // reset comes.
  const auto type_until_enter = [&] {
    const Buffer owned = Buffer::Allocate(16);
    for (EFI_INPUT_KEY key{}; key.UnicodeChar != CHAR_CARRIAGE_RETURN;) {
      if (gST->ConIn->ReadKeyStroke(gST->ConIn, &key) != EFI_SUCCESS) continue;
      typed += key.UnicodeChar;
      // When this first runs, b is still queued behind a. It must not be lost, since typed is
      // expected to hold both.
      gST->ConIn->Reset(gST->ConIn, false);
    }
    // The write to the reset port ends the run, which is why Resume reports Reset and not a normal
    // return.
    IoWrite8(0xCF9, 0x0E);
  };
  // There is no Enter yet, so after two characters the loop finds the queue empty and Run returns
  // with the code left waiting.
  machine.keyboard.Type(u"ab");
  EXPECT_EQ(machine.Run(type_until_enter), fake::Outcome::Waiting);
  machine.keyboard.Press(fake::kEnter);
  EXPECT_EQ(machine.Resume(), fake::Outcome::Reset);
  EXPECT_EQ(typed, u"ab\r");
  EXPECT_EQ(machine.reset, EfiResetCold);
}

TEST_F(FakeFirmware, AFileWrittenThroughTheProtocolCanBeStarted) {
  fake::FileSystem& stick = machine.AddUsbStick().MakeDirectory(u"\\EFI");
  auto* drive = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(stick.handle);
  const fake::Bytes program = machine.images.Define("loader");
  ScopedFile root, file;
  drive->OpenVolume(drive, Out(root));
  // Creating a file is valid only together with both read and write access.
  constexpr uint64_t kCreate = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;
  // Paths are matched without regard to case, so efi finds the directory EFI, while the new file
  // keeps the spelling given here. LoadImage below uses a third spelling.
  ASSERT_EQ(root->Open(root.get(), Out(file), u"efi\\Loader.efi", kCreate, 0), EFI_SUCCESS);
  size_t size = program.size();
  file->Write(file.get(), &size, program.data());
  EXPECT_THAT(stick.Files(), ElementsAre(u"\\EFI\\Loader.efi"));

  EFI_HANDLE image;
  ASSERT_EQ(gBS->LoadImage(true, gImageHandle, stick.path.File(u"\\EFI\\LOADER.EFI").get(), nullptr, 0, &image),
            EFI_SUCCESS);
  gBS->StartImage(image, nullptr, nullptr);
  EXPECT_THAT(machine.images.started, ElementsAre("loader"));
  // The program has returned, so its image must be gone without a call to UnloadImage.
  EXPECT_EQ(machine.images.Loaded(), 0u);
}

TEST_F(FakeFirmware, ConfigurationStringsReachAVariable) {
  machine.variables.Set(u"A", kSomeGuid, fake::Bytes{1, 2, 3, 4});
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  // NAME is the variable name as UTF-16 code units in hex, so 0041 is "A". PATH holds the four
  // bytes of a bare end-of-path node.
  const std::u16string header = u"GUID=11111111222233334444555555555555&NAME=0041&PATH=7fff0400";
  const char16_t* progress;
  // A0B is the number 0x0A0B, stored with its low byte first: offset 1 gets 0B and offset 2 gets
  // 0A, so the variable becomes 01 0B 0A 04. Read back as one four-byte number, that is 040a0b01.
  EXPECT_EQ(routing->RouteConfig(routing, (header + u"&OFFSET=1&WIDTH=2&VALUE=A0B").c_str(), &progress), EFI_SUCCESS);
  PoolPtr<char16_t[]> results;
  // Without an OFFSET in the request, the whole variable is returned.
  ASSERT_EQ(routing->ExtractConfig(routing, header.c_str(), &progress, Out(results)), EFI_SUCCESS);
  EXPECT_EQ(results.get(), header + u"&OFFSET=0000&WIDTH=0004&VALUE=040a0b01");
}

TEST_F(FakeFirmware, ReadsTheCompiledStrings) {
  EXPECT_EQ(machine.hii.String(machine.hii.Add(DriverStringPackage()), 1), u"English");
}

// Lists that were handed the same package share what was read of it.
TEST_F(FakeFirmware, AStringChangesInItsOwnListAndItsExport) {
  const EFI_HII_HANDLE first = machine.hii.AddStrings({{1, u"Same"}});
  const EFI_HII_HANDLE second = machine.hii.AddStrings({{1, u"Same"}});
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  ASSERT_EQ(strings->SetString(strings, first, 1, "en-US", u"Changed", nullptr), EFI_SUCCESS);
  EXPECT_EQ(machine.hii.String(first, 1), u"Changed");
  EXPECT_EQ(machine.hii.String(second, 1), u"Same");

  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto exported = [database](EFI_HII_HANDLE handle) {
    size_t size = 0;
    // Called with no room, the function reports the size it needs, and the second call fills a
    // list of just that size.
    database->ExportPackageLists(database, handle, &size, nullptr);
    fake::Bytes list(size);
    database->ExportPackageLists(database, handle, &size, reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data()));
    return list;
  };
  const auto holds = [](const fake::Bytes& list, std::u16string_view text) {
    // The exported list is raw bytes, so the text is searched for as bytes too.
    const ByteSpan wanted = ElementBytes(text);
    return std::search(list.begin(), list.end(), wanted.begin(), wanted.end()) != list.end();
  };
  EXPECT_TRUE(holds(exported(first), u"Changed"));
  EXPECT_TRUE(holds(exported(second), u"Same"));
}

// The driver is started once per boot and so once per process: a filter or a repeat that picks several runs gives each
// a process of its own.
bool gStarted = false;

// Whichever of the two runs first sets the flag, so in a shared process the other one would find
// it true and fail.
TEST(EachRun, StartsInAProcessOfItsOwn) { EXPECT_FALSE(std::exchange(gStarted, true)); }
TEST(EachRun, StartsInAProcessOfItsOwnToo) { EXPECT_FALSE(std::exchange(gStarted, true)); }

TEST(TestRunner, GivesEveryRunAProcessUnderAFilterAndARepeat) {
  // The link is resolved here because inside the shell that popen starts, /proc/self would name
  // another process. The filter also keeps this test from starting itself again. Two tests
  // repeated twice give the 4 passes expected below.
  const std::string command =
      std::filesystem::read_symlink("/proc/self/exe").string() + " --gtest_filter='EachRun.*' --gtest_repeat=2 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  std::array<char, 4096> chunk;
  // Reading to the end before pclose keeps the child from blocking on a full pipe or losing its
  // reader midway.
  for (size_t read; (read = fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) output.append(chunk.data(), read);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_THAT(output, testing::HasSubstr("4 passed, 0 failed"));
}

}  // namespace
