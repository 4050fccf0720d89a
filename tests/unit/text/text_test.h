// The text interface on the fake console, with the driver's strings but without the rest of the engine running.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/languages.h"
#include "engine/text_ui.h"
#include "tests/firmware/firmware.h"

struct TextTest : testing::Test {
  TextTest() {
    gEngineHiiHandle = machine.hii.Add(DriverStringPackage());
    gGraphicsOutput = machine.graphics.Protocol();
    LocateHiiProtocols();
    InitPlatformLanguages();
    InitScreenBuffers();
    ClearTextScreen();
    FlushScreenLines();
  }

  void Flush() {
    console.writes.clear();
    MarkScreenDirty();
    FlushScreenLines();
  }

  // The rows that are not blank, without the indentation that they share.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    size_t indent = std::string::npos;
    for (size_t row = 0; row < console.Rows(); ++row) {
      if (console.Row(row).empty()) continue;
      indent = std::min(indent, rows.emplace_back(console.Row(row)).find_first_not_of(' '));
    }
    for (std::string& row : rows) row.erase(0, indent);
    return rows;
  }

  fake::Machine& machine = fake::PowerOn();
  fake::Console& console = machine.console;
  fake::Keyboard& keyboard = machine.keyboard;
};
