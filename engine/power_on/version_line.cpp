#include "engine/power_on/version_line.h"

#include <string_view>

#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "engine/text_ui.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_version.h"
#include "resources/strings.h"

namespace {

// The record reads as "2.17.1246.2019": major, minor, build and year, each a run of digits at a fixed place.
constexpr std::string_view kBuiltInVersion = "2.17.1246.2019";

struct DigitRun {
  size_t position;
  size_t length;
};
constexpr DigitRun kMajor = {0, 1};
constexpr DigitRun kMinor = {2, 2};
constexpr DigitRun kBuild = {5, 4};
constexpr DigitRun kYear = {10, 4};

// The line prints its numbers in hexadecimal, so each digit becomes a nibble.
uint32_t Nibbles(std::string_view version, DigitRun run) {
  uint32_t value = 0;
  for (const char digit : version.substr(run.position, run.length)) value = value << 4 | ((digit - '0') & 0xF);
  return value;
}

std::u16string FillVersionLine(std::u16string_view line, std::string_view version) {
  return Format(line, Nibbles(version, kMajor), Nibbles(version, kMinor), Nibbles(version, kBuild),
                Nibbles(version, kYear));
}

}  // namespace

EFI_STATUS GetBoardVersionString(std::u16string* line) {
  const auto* board = LocateProtocol<BOARD_VERSION_PROTOCOL>();
  if (!board) return EFI_NOT_FOUND;
  const char* record = nullptr;
  const EFI_STATUS status = board->GetRecord(BOARD_VERSION_PROTOCOL::kSetupVersion, &record);
  if (EFI_ERROR(status)) return status;
  if (!record || std::string_view(record).size() < kBuiltInVersion.size()) return EFI_BAD_BUFFER_SIZE;
  *line = FillVersionLine(*line, record);
  return EFI_SUCCESS;
}

void RefreshVersionLineStrings() {
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    auto line = HiiGetStringByLang(kOwnHiiHandle, Str::VersionLine, language.UnicodeCode);
    if (!line) return;
    if (EFI_ERROR(GetBoardVersionString(&*line))) line = FillVersionLine(*line, kBuiltInVersion);
    HiiSetStringForLanguage(kOwnHiiHandle, Str::VersionLine, language.UnicodeCode, *line);
  }
}

void UpdateVersionStrings() {
  RefreshVersionLineStrings();
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    const auto title = HiiGetStringByLang(kOwnHiiHandle, Str::SetupTitle, language.UnicodeCode);
    if (!title) return;
    HiiSetStringForLanguage(kOwnHiiHandle, Str::SetupTitle, language.UnicodeCode,
                            Format(*title, Nibbles(kBuiltInVersion, kYear)));
  }
}
