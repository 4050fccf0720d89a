// The compiled description of the board's setup pages, and the live tables that start out as a copy of it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/control_info.h"
#include "engine/variable_id.h"
#include "platform/uefi/types.h"

inline constexpr size_t kVariableNameCapacity = 40;  // characters, with the terminator

inline constexpr uint32_t kVariableNeverSaved = 0x2;
inline constexpr uint32_t kVariableCacheOnly = 0x4;
inline constexpr uint32_t kVariablePlain = 0x1000;  // an EFI varstore
inline constexpr uint32_t kVariableNameValue = 0x2000;

// Stored in the setup data and handed to other drivers as it is.
struct VARIABLE_INFO {
  EFI_GUID Guid{};
  char16_t Name[kVariableNameCapacity]{};  // always terminated
  uint32_t Attributes = 0;                 // 0 stands for non-volatile with boot-service and runtime access
  uint32_t VarStoreId = 0;
  uint32_t Flags = 0;
  uint32_t Reserved = 0;
  EFI_HII_HANDLE Handle = nullptr;  // of the form set that declared the store
  uint16_t Size = 0;

  bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
  void SetName(std::u16string_view name);  // cuts what does not fit
};
static_assert(sizeof(VARIABLE_INFO) == 128);
static_assert(offsetof(VARIABLE_INFO, Handle) == 112);

struct PAGE_ID_INFO {
  EFI_GUID FormSet{};
  uint16_t Class = 0;
  uint16_t Subclass = 0;

  bool operator==(const PAGE_ID_INFO&) const = default;
};
static_assert(sizeof(PAGE_ID_INFO) == 20);

inline constexpr uint32_t kPageUnlisted = 0x01;  // not offered in the top menu
inline constexpr uint32_t kPageModal = 0x10;
inline constexpr uint32_t kPageDynamic = 0x20;  // top-level page of another driver's form set
inline constexpr uint32_t kPageStandardMap = 0x40;

struct PAGE_INFO {
  EFI_HII_HANDLE Handle = nullptr;  // null: an empty slot, which every walk skips
  uint16_t PageIdIndex = 0;
  uint16_t FormId = 0;
  EFI_STRING_ID Title = 0;
  uint16_t PageIndex = 0;
  uint16_t ParentPageIndex = 0;
  uint32_t Flags = 0;
  std::vector<CONTROL_INFO*> Controls;  // owned by gControlData

  bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
};

// What a special control stands for. The interfaces expand most of these into run-time lists.
enum class SpecialKind : uint16_t {
  None = 0,
  BootOptions = 1,
  Command = 2,
  ExtraPageEntries = 3,
  Languages = 5,
  LegacyGroups = 7,
  DrivePasswords = 8,
  PageMenu = 14,
  DriverHealth = 16,
  DriverHealthControllers = 17,
  DriverOptions = 18,
};

inline constexpr uint32_t kSpecialItem = 0x01;           // Kind says what the control does
inline constexpr uint32_t kSpecialBootFile = 0x02;       // it boots the firmware file named by Guid
inline constexpr uint32_t kSpecialBootPaths = 0x04;      // it boots one of the paths in Name, separated by '|'
inline constexpr uint32_t kSpecialCallbackFirst = 0x08;  // the form owner is called before the list is built

// A control is special when a condition around it tests a question of a variable with this vendor GUID.
struct SPECIAL_GUID_INFO {
  EFI_GUID Guid{};
  char16_t Name[kVariableNameCapacity]{};
  uint32_t Flags = 0;
  SpecialKind Kind = SpecialKind::None;
  uint16_t Reserved = 0;
};
static_assert(sizeof(SPECIAL_GUID_INFO) == 104);

struct SETUP_TITLE_INFO {
  EFI_STRING_ID Title = 0;
  EFI_STRING_ID VersionLine = 0;
  EFI_STRING_ID Notice = 0;
};

// A control as compiled: without a handle, and with positions in place of IFR pointers. The positions are not checked
// against any package here.
struct ControlTemplate {
  CONTROL_INFO Control;
  std::optional<size_t> IfrOffset;  // from the start of the forms package, its header included
  std::optional<size_t> ConditionOffset;
};

struct PageTemplate {
  PAGE_INFO Page;  // without handle and controls
  std::vector<ControlTemplate> Controls;
};

struct SETUP_DATA {
  EFI_GUID RootFormSet{};
  SETUP_TITLE_INFO Titles;
  std::vector<PageTemplate> Pages;  // page 0 is the root page; every PageIdIndex and VariableId is in range
  std::vector<VARIABLE_INFO> Variables;
  std::vector<PAGE_ID_INFO> PageIds;
  std::vector<uint32_t> FormSetLengths;  // of each page id's forms package when it was compiled; 0 for the first
  std::vector<SPECIAL_GUID_INFO> SpecialGuids;
};

extern SETUP_DATA gSetupData;

// The live tables. A record keeps its address while they grow, until ResetSetupTables.
extern std::vector<std::unique_ptr<PAGE_INFO>> gPages;          // by page index
extern std::vector<std::unique_ptr<VARIABLE_INFO>> gVariables;  // by variable id
extern std::vector<std::unique_ptr<CONTROL_INFO>> gControlData;
extern std::vector<PAGE_ID_INFO> gPageIds;

// Reads the setup-data section of the image's own firmware file and indexes it.
EFI_STATUS LoadSetupData(EFI_HANDLE image);
// Fills gSetupData and the live tables. Damaged data gives EFI_VOLUME_CORRUPTED and changes nothing.
EFI_STATUS IndexSetupData(std::span<const uint8_t> data);
std::optional<SETUP_DATA> ParseSetupData(std::span<const uint8_t> data);
// Makes the live tables those of gSetupData: its variables and page ids, and its pages as empty slots without controls.
void ResetSetupTables();
void FreeSetupData();

inline uint32_t GetPageCount() { return static_cast<uint32_t>(gPages.size()); }
inline uint32_t GetVariableCount() { return static_cast<uint32_t>(gVariables.size()); }

// All null for an index out of range. GetPageControl is also null for an empty slot.
PAGE_INFO* GetPageInfo(uint32_t page_index);
CONTROL_INFO* GetPageControl(uint32_t page_index, uint32_t position);
VARIABLE_INFO* GetVariableInfo(uint32_t variable_id);
const PAGE_ID_INFO* GetPageIdInfo(const PAGE_INFO& page);

uint32_t GetPageControlCount(uint32_t page_index);
bool IsModalPage(uint32_t page_index);
std::optional<uint32_t> FindVariableId(std::u16string_view name, const EFI_GUID& guid);

// The live variables as other drivers read them: a u32 count, u32 offsets from the start of the list, the records.
std::vector<uint8_t> ExportVariableList();
