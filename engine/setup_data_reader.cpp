// The stored form of the setup data, as tools/koru/forms/setup_data.py writes it.
#include "engine/setup_data.h"
#include "platform/base/byte_reader.h"

namespace {

// Every offset counts from the start of the data.
struct StoredHeader {
  uint8_t Signature[20];
  EFI_GUID RootFormSet;
  uint32_t Reserved;
  uint32_t Titles;
  uint32_t PageList;
  uint32_t ControlData;
  uint32_t VariableList;
  uint32_t FormSetLengths;
  uint32_t SpecialGuidList;
  uint32_t PageIdList;
};
static_assert(sizeof(StoredHeader) == 68 && offsetof(StoredHeader, Titles) == 40);

struct StoredTitles {
  uint8_t Reserved[8];
  SETUP_TITLE_INFO Ids;
};

// A list of control offsets follows, counted from the control data.
struct StoredPage {
  uint8_t Handle[8];
  uint16_t PageIdIndex;
  uint16_t FormId;
  uint16_t Reserved12;
  EFI_STRING_ID Title;
  uint16_t PageIndex;
  uint16_t ParentPageIndex;
  uint32_t Flags;
  uint32_t Reserved24;
};
static_assert(sizeof(StoredPage) == 28);

// The failsafe default, the optimized default and the extra defaults follow.
struct StoredControl {
  uint64_t Handle;
  uint32_t VariableId;
  uint16_t QuestionId;
  EFI_STRING_ID DevicePathId;
  uint8_t ExtraDefaultCount;
  uint16_t TargetQuestionId;
  ControlType Type;
  uint16_t PageIndex;
  uint16_t TargetPageIndex;
  uint32_t Flags;
  EFI_STRING_ID Help;
  uint16_t ControlSubTag;
  uint16_t ControlTag;
  uint64_t IfrOffset;        // 0: none
  uint64_t ConditionOffset;  // from IfrOffset, usually backwards; 0: none
  uint16_t Width;
  uint16_t WidthAgain;
  EFI_STRING_ID Prompt;
};
static_assert(sizeof(StoredControl) == 64 && offsetof(StoredControl, Flags) == 28);
static_assert(offsetof(StoredControl, IfrOffset) == 40 && offsetof(StoredControl, Prompt) == 60);

struct StoredFormSetLength {
  uint32_t Length;
  uint32_t Reserved;
};

// Offsets may name a record more than once, but damaged data must not multiply itself until memory runs out.
constexpr size_t kMostReadsOfEachByte = 4;

// Once a read has failed, all further ones give zeros and the result is dropped.
class SetupDataReader {
 public:
  explicit SetupDataReader(ByteSpan data) : reader_(data), budget_(kMostReadsOfEachByte * data.size()) {}

  std::optional<SETUP_DATA> Read() {
    header_ = At<StoredHeader>(0);
    data_.RootFormSet = header_.RootFormSet;
    data_.Titles = At<StoredTitles>(header_.Titles).Ids;
    data_.Variables = List<VARIABLE_INFO>(header_.VariableList);
    data_.SpecialGuids = List<SPECIAL_GUID_INFO>(header_.SpecialGuidList);
    data_.PageIds = List<PAGE_ID_INFO>(header_.PageIdList);
    ReadFormSetLengths();
    ReadPages();

    for (VARIABLE_INFO& variable : data_.Variables) {
      variable.Handle = nullptr;
      Require(variable.Name[kVariableNameCapacity - 1] == 0);
    }
    for (const SPECIAL_GUID_INFO& special : data_.SpecialGuids) Require(special.Name[kVariableNameCapacity - 1] == 0);
    Require(!data_.Variables.empty() && !data_.Pages.empty());
    return sound_ ? std::optional(std::move(data_)) : std::nullopt;
  }

 private:
  void Require(bool condition) { sound_ = sound_ && condition; }

  ByteSpan Take(size_t size) {
    const auto bytes = reader_.Bytes(size);
    Require(bytes && size <= budget_);
    if (!sound_) return {};
    budget_ -= size;
    return *bytes;
  }

  template <typename Record>
  Record Next() {
    return ReadAt<Record>(Take(sizeof(Record)), 0).value_or(Record{});
  }

  template <typename Record>
  Record At(size_t offset) {
    Require(reader_.Seek(offset));
    return Next<Record>();
  }

  std::vector<uint32_t> Offsets(size_t list) {
    const auto count = At<uint32_t>(list);
    std::vector<uint32_t> offsets;
    while (sound_ && offsets.size() < count) offsets.push_back(Next<uint32_t>());
    return offsets;
  }

  // Its offsets count from the start of the list.
  template <typename Record>
  std::vector<Record> List(size_t list) {
    std::vector<Record> records;
    for (uint32_t offset : Offsets(list)) {
      if (sound_) records.push_back(At<Record>(list + offset));
    }
    return records;
  }

  void ReadFormSetLengths() {
    data_.FormSetLengths = {0};
    Require(reader_.Seek(header_.FormSetLengths));
    while (data_.FormSetLengths.size() < data_.PageIds.size()) {
      data_.FormSetLengths.push_back(Next<StoredFormSetLength>().Length);
    }
  }

  void ReadPages() {
    const auto offsets = Offsets(header_.PageList);
    page_count_ = offsets.size();
    Require(page_count_ < kNoPage);
    for (uint32_t offset : offsets) {
      if (sound_) data_.Pages.push_back(ReadPage(offset));
    }
  }

  PageTemplate ReadPage(size_t offset) {
    const auto stored = At<StoredPage>(offset);
    Require(stored.PageIdIndex < data_.PageIds.size() && stored.PageIndex == data_.Pages.size() &&
            stored.ParentPageIndex < page_count_);
    PageTemplate page;
    page.Page.PageIdIndex = stored.PageIdIndex;
    page.Page.FormId = stored.FormId;
    page.Page.Title = stored.Title;
    page.Page.PageIndex = stored.PageIndex;
    page.Page.ParentPageIndex = stored.ParentPageIndex;
    page.Page.Flags = stored.Flags;
    for (uint32_t control : Offsets(offset + sizeof(stored))) {
      if (sound_) page.Controls.push_back(ReadControl(size_t{header_.ControlData} + control));
    }
    return page;
  }

  ControlTemplate ReadControl(size_t offset) {
    const auto stored = At<StoredControl>(offset);
    Require(stored.VariableId < data_.Variables.size() && stored.PageIndex < page_count_ &&
            (stored.TargetPageIndex < page_count_ || stored.TargetPageIndex == kNoPage));
    ControlTemplate result;
    if (stored.IfrOffset != 0) result.IfrOffset = stored.IfrOffset;
    if (stored.ConditionOffset != 0) result.ConditionOffset = stored.IfrOffset + stored.ConditionOffset;

    CONTROL_INFO& control = result.Control;
    control.VariableId = stored.VariableId;
    control.QuestionId = stored.QuestionId;
    control.DevicePathId = stored.DevicePathId;
    control.TargetQuestionId = stored.TargetQuestionId;
    control.Type = stored.Type;
    control.PageIndex = stored.PageIndex;
    control.TargetPageIndex = stored.TargetPageIndex;
    control.Flags = stored.Flags;
    control.Help = stored.Help;
    control.Prompt = stored.Prompt;
    control.ControlSubTag = stored.ControlSubTag;
    control.ControlTag = stored.ControlTag;
    control.Width = stored.Width;
    control.FailsafeDefault = Value(stored.Width);
    control.OptimalDefault = Value(stored.Width);
    while (sound_ && control.ExtraDefaults.size() < stored.ExtraDefaultCount) {
      control.ExtraDefaults.push_back({Next<uint16_t>(), Value(stored.Width)});
    }
    return result;
  }

  std::vector<uint8_t> Value(size_t width) {
    const ByteSpan bytes = Take(width);
    return {bytes.begin(), bytes.end()};
  }

  ByteReader reader_;
  size_t budget_;
  bool sound_ = true;
  StoredHeader header_{};
  size_t page_count_ = 0;
  SETUP_DATA data_;
};

// The interfaces follow parents until they reach the top, so a circle would hang them.
bool EveryPageLeadsToTheTop(const std::vector<PageTemplate>& pages) {
  std::vector<uint8_t> leads_to_top(pages.size());
  leads_to_top[0] = true;
  for (size_t start = 1; start < pages.size(); ++start) {
    size_t steps = 0;
    for (size_t page = start; !leads_to_top[page]; page = pages[page].Page.ParentPageIndex) {
      if (++steps > pages.size()) return false;
    }
    for (size_t page = start; !leads_to_top[page]; page = pages[page].Page.ParentPageIndex) leads_to_top[page] = true;
  }
  return true;
}

}  // namespace

std::optional<SETUP_DATA> ParseSetupData(ByteSpan data) {
  auto parsed = SetupDataReader(data).Read();
  if (parsed && !EveryPageLeadsToTheTop(parsed->Pages)) return std::nullopt;
  return parsed;
}
