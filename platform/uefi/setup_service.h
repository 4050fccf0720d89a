// The board maker's way into the running setup: its cached variables, its dialogs and its defaults. It is installed
// when the graphical setup first opens and stays for good; while setup is closed, the members that need it fail.
#pragma once

#include "platform/uefi/dialog_records.h"
#include "platform/uefi/types.h"

// Both pointers last until variables are added or setup ends.
struct SETUP_TABLES {
  struct Value {
    uint8_t* Buffer;
    uint64_t Size;
  };

  Value* CurrentValues;  // by variable id
  // A u32 count and as many u32 offsets from the list's start. Each leads to a vendor GUID and a terminated name.
  const uint8_t* VariableList;
};
static_assert(sizeof(SETUP_TABLES) == 16 && sizeof(SETUP_TABLES::Value) == 16);

enum ProfileOperation : uint64_t {
  kProfileLoad = 0,  // the callback is given a file's bytes
  kProfileSave = 1,  // the callback gives a new pool block
};

// Any other result is a failure too.
enum ProfileResult : int64_t {
  kProfileAccepted = 0,
  kProfileDamaged = -1,
  kProfileOfOtherPlatform = -2,
  kProfileOfOtherCpuFamily = -3,
};

// Only the driver that supplies it knows what a profile holds.
using ProfileCallback = int64_t (*)(ProfileOperation operation, uint64_t* size, void** buffer);

struct KORU_SETUP_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("451175CF-377B-4BBC-B0C3-F592C4920871");
  // Signalled at each entry into the graphical setup, once the service can be used.
  static constexpr EFI_GUID kReadyEvent = Guid("56A12F31-1AE8-47E8-AB28-4AAF6BDAA834");

  EFI_STATUS (*GetSetupTables)(SETUP_TABLES* Tables);
  // These two reach the store at once. The caller frees what is read; a failed read gives null and size 0.
  EFI_STATUS (*WriteVariable)(uint32_t VariableId, const void* Data, size_t Size);
  void* (*ReadVariable)(uint32_t VariableId, size_t* Size);
  // The user's choice, or kChoiceNotShown.
  uint8_t (*ShowMessageById)(const MessageTemplate* Message, uint8_t Type);
  // Setup's own copy of the variable. What is written there is stored by the next save; no hook hears of it.
  EFI_STATUS (*GetVariableBuffer)(const char16_t* Name, const EFI_GUID* Vendor, void** Buffer, size_t* Size);
  // During a callback: 1 when "+" committed the text field, 2 when "-" did, else 0.
  uint64_t (*GetEditCommitFlags)();
  EFI_STATUS (*Reserved)();
  // `Text` is shown and receives the result; it has room for MaxLength characters and a terminator. A null package
  // gives a general title and prompt. Always returns null.
  void* (*ShowTextInput)(EFI_HII_HANDLE Package, EFI_STRING_ID Title, EFI_STRING_ID Prompt, char16_t* Text,
                         size_t MaxLength);
  EFI_STATUS (*LaunchProfileDialog)(ProfileCallback Callback);
  EFI_STATUS (*LoadOptimizedDefaults)();
};
static_assert(sizeof(KORU_SETUP_SERVICE_PROTOCOL) == 10 * 8);
