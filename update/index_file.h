// The update server's list of files for one board model. It repeats three lines:
//
//   <version> 5102
//   <release-date> 06/24/2019
//   <path> /pub/X/BIOS-5102.zip
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct IdexDataptr {
  std::u16string rom_name;
  uint64_t version = 0;
  uint16_t year = 0;  // Since 2000.
  uint8_t month = 0;  // The date's second number.
  uint8_t day = 0;    // The date's first number.
  std::u16string rom_path;
};

struct UpdateIndex {
  // The first record takes the version, path and name of the newest file. It has no name when no record has one.
  const IdexDataptr& Newest() const { return records[0]; }

  std::array<IdexDataptr, 20> records;
  uint8_t count = 0;
};

UpdateIndex AnalyzeIdx(std::string_view text);
