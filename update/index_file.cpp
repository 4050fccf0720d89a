#include "update/index_file.h"

#include <algorithm>

#include "platform/base/debug.h"
#include "platform/base/strings.h"

namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr uint64_t kStartVersion = 315;
constexpr uint64_t kFirstYear = 2000;

// Moves beyond the next such tag and gives the rest of its line.
std::optional<std::string_view> TakeValue(std::string_view& text, std::string_view tag) {
  const size_t start = text.find(tag);
  if (start == text.npos) {
    DebugPrint("can't find %a\n", tag);
    return std::nullopt;
  }
  text.remove_prefix(start + tag.size());
  return text.substr(0, text.find('\n'));
}

// 0 without digits, or with too many.
uint64_t LeadingNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  return ParseUnsigned(text.substr(0, text.find_first_not_of("0123456789"))).value_or(0);
}

void ParseReleaseDate(std::string_view value, IdexDataptr& record) {
  const size_t first = value.find('/');
  if (first == value.npos) return;
  record.day = LeadingNumber(value);
  DebugPrint("Day=%d    ", record.day);
  const size_t second = value.find('/', first + 1);
  if (second == value.npos) return;
  record.month = LeadingNumber(value.substr(first + 1));
  record.year = static_cast<uint8_t>(LeadingNumber(value.substr(second + 1)) - kFirstYear);
  DebugPrint("Month=%d    Year=%d\n", record.month, record.year);
}

void SplitPathAtLastSeparator(std::string_view path, char separator, IdexDataptr& record) {
  if (path.ends_with('\r')) path.remove_suffix(1);
  const size_t last = path.rfind(separator);
  record.rom_path = Widen(path.substr(0, last));
  record.rom_name = Widen(path.substr(last + 1));
}

void GetPath(std::string_view value, IdexDataptr& record) {
  const char separator = value.find('\\') != value.npos ? '\\' : '/';
  const size_t start = value.find(separator);
  if (start == value.npos) return DebugPrint("GetPath: can't find symbol\n");
  SplitPathAtLastSeparator(value.substr(start), separator, record);
  DebugPrint("Rom path is %s\nRom name is %s\n", record.rom_path, record.rom_name);
}

// `lines` ends where the next record starts, so a record that lacks a line cannot take its neighbour's.
std::optional<IdexDataptr> ParseRecord(std::string_view version, std::string_view lines) {
  IdexDataptr record{.version = LeadingNumber(version)};
  DebugPrint("Version=%04d\n", record.version);
  const auto date = TakeValue(lines, kDateTag);
  if (!date) return std::nullopt;
  ParseReleaseDate(*date, record);
  const auto path = TakeValue(lines, kPathTag);
  if (!path) return std::nullopt;
  GetPath(*path, record);
  return record;
}

}  // namespace

UpdateIndex AnalyzeIdx(std::string_view text) {
  const std::string rule(46, '=');
  DebugPrint("%a\nAnalyzeIdx\n%a\n(**Dataptr).Version :%04d\n", rule, rule, kStartVersion);
  text = text.substr(0, text.find('\0'));

  UpdateIndex index;
  IdexDataptr newest{.version = kStartVersion};
  while (index.count < index.records.size()) {
    const auto version = TakeValue(text, kVersionTag);
    if (!version) break;
    const auto record = ParseRecord(*version, text.substr(0, text.find(kVersionTag)));
    if (!record) continue;
    index.records[index.count++] = *record;
    if (!record->rom_name.empty() && (newest.rom_name.empty() || record->version > newest.version)) {
      newest = *record;
      DebugPrint("Now version is :%04d\n", newest.version);
    }
  }
  index.records[0].version = newest.version;
  index.records[0].rom_path = newest.rom_path;
  index.records[0].rom_name = newest.rom_name;
  return index;
}
