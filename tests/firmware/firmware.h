// A UEFI firmware inside the test process.
//
//   fake::Machine& machine = fake::PowerOn();
//   machine.keyboard.Press(fake::kRight).Press(fake::kEnter);
//   EXPECT_EQ(ShowTemplateMessageBox(Messages::kSaveAndExit, kBoxYesNo), kChoiceNo);
//
// It aborts the test when the code frees a block twice, uses a closed event or calls a service at a forbidden task
// priority. Lost pool blocks, files and events are reported by LeakSanitizer when the process ends.
#pragma once

#include <list>
#include <optional>

#include "tests/firmware/config_routing.h"
#include "tests/firmware/console.h"
#include "tests/firmware/events.h"
#include "tests/firmware/file_system.h"
#include "tests/firmware/font.h"
#include "tests/firmware/graphics.h"
#include "tests/firmware/hii_database.h"
#include "tests/firmware/images.h"
#include "tests/firmware/keyboard.h"
#include "tests/firmware/memory.h"
#include "tests/firmware/protocols.h"
#include "tests/firmware/real_time_clock.h"
#include "tests/firmware/registers.h"
#include "tests/firmware/runner.h"
#include "tests/firmware/status_codes.h"
#include "tests/firmware/variables.h"
#include "tests/firmware/volume.h"

// The driver's compiled HII package list.
std::span<const uint8_t> DriverStringPackage();

namespace fake {

// The firmware file from which gImageHandle seems to have been loaded. The handle also carries DriverStringPackage().
inline constexpr EFI_GUID kImageFile = Guid("3C7E91A4-5E6C-4C41-9A0B-6B6F72755331");

// What is left out can be connected later, as in machine.graphics.Connect().
struct Equipment {
  bool graphics = true;
  bool console = true;
  bool console_control = true;
  bool keyboard = true;
};

struct Machine {
  // For code that resets, halts or waits for ever: EXPECT_EQ(machine.Run(SaveAndReset), fake::Outcome::Reset).
  Outcome Run(std::function<void()> code) { return runner.Run(std::move(code)); }
  Outcome Resume() { return runner.Resume(); }
  [[noreturn]] void Reset(EFI_RESET_TYPE type);

  // The volume that holds kImageFile.
  Volume& MainVolume() { return volumes.front(); }
  Volume& AddVolume(const EFI_GUID& name) { return volumes.emplace_back(name); }
  FileSystem& AddDrive(const DevicePath& path, std::u16string label = u"") { return drives.emplace_back(path, label); }
  FileSystem& AddUsbStick(std::u16string label = u"STICK");

  Memory memory;
  Events events;
  Runner runner;
  Protocols protocols;
  Variables variables;
  RealTimeClock rtc;
  Images images;
  StatusCodes status_codes;
  Registers registers;
  HiiDatabase hii;
  Font font;
  ConfigRouting config_routing;
  Graphics graphics;
  Console console;
  Keyboard keyboard;
  std::list<Volume> volumes;
  std::list<FileSystem> drives;
  std::optional<EFI_RESET_TYPE> reset;
};

// Builds a new machine and points gST, gBS, gRT and gImageHandle at it. It lasts until the next PowerOn or beyond the
// end of the process, so the driver's globals can still free their memory. Its only variables are PlatformLang and
// PlatformLangCodes, both "en-US".
Machine& PowerOn(Equipment equipment = {});

// The present machine; one is powered on if there is none.
Machine& Firmware();

}  // namespace fake
