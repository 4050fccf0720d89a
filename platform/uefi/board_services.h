// Optional drivers of the board that take part in power-on, booting and the security pages.
#pragma once

#include "platform/uefi/types.h"

struct BOARD_POST_KEY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C7D5F90C-142D-4378-9CEA-50999C883913");

  void* Reserved;
  void (*Poll)(BOARD_POST_KEY_PROTOCOL*, size_t Reserved);
};

struct EFI_BOOT_NOTIFY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A33319B5-8EE1-45E0-8C9F-809F5B0902CC");

  void (*BeforeBoot)();
  void (*AfterBoot)();
};

struct OS_BOOT_FOLDER {
  uint8_t Requested;  // 1 asks for the folder's boot manager
  uint8_t Reserved;
  char16_t Name[100];  // of a folder in \EFI
};
static_assert(sizeof(OS_BOOT_FOLDER) == 202);

struct OS_BOOT_FOLDER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("473A2909-ED0E-4A61-8792-DC3383C8C01A");

  void* Reserved;
  void (*BeforeSetup)();
  bool (*ShouldBoot)();
  void (*GetFolder)(OS_BOOT_FOLDER* Folder);
};

// Places tables in 0xE0000 to 0xFFFFF, where an operating system that knows nothing of UEFI looks for them.
struct LEGACY_TABLE_COPY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("01FA319E-C36C-4F19-9D9D-D0290DBEE928");

  void* Reserved;
  // `Address` may be null.
  EFI_STATUS (*Copy)(const void* Data, size_t Alignment, size_t Length, uint64_t* Address);
};

// A driver that needs a reset before the boot goes on leaves it to the power-on screen.
struct RESET_REQUEST_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6CECD5BB-28B5-479A-9532-699B9A0912DE");

  uint8_t Requested;
  uint8_t ResetType;
};

// The security device as it is; the fields are named after those of "Setup" that show them.
struct TPM_DEVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7");

  uint8_t Reserved0[3];
  uint8_t TpmEnable;
  uint8_t TpmOperation;
  uint8_t Reserved5[3];
  uint8_t TpmHardware;
  uint8_t TpmEnabledState;
  uint8_t TpmActiveState;
  uint8_t TpmOwnedState;
  uint8_t TpmError;
  uint8_t TpmSuppressed;
  uint8_t SecurityDeviceSupport;
  uint8_t Reserved15[4];
  uint8_t Tpm20Device;
  uint8_t Reserved20[3];
  uint8_t TpmInterface;
  uint32_t ActivePcrBanks;
};
static_assert(offsetof(TPM_DEVICE_PROTOCOL, Tpm20Device) == 19 && offsetof(TPM_DEVICE_PROTOCOL, ActivePcrBanks) == 24);

inline constexpr char16_t kPcrBitmapName[] = u"PCRBitmap";
inline constexpr EFI_GUID kPcrBitmapGuid = Guid("70FFF0FF-A543-45B9-8BE3-1BDB90412080");

struct PCR_BITMAP {
  uint8_t SupportedBanks;
  uint8_t Reserved[19];
};

// The first register of a discrete TPM. It reads as all ones when there is none.
inline constexpr uint64_t kTpmAccessRegister = 0xFED40000;

struct BOARD_HASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("5F87BA17-957D-433D-9E15-C0E7C8798899");
  static constexpr EFI_GUID kSha256 = Guid("51AA59DE-FDF2-4EA3-BC63-875FB7842EE9");
  static constexpr size_t kSha256Size = 32;

  void* Reserved[2];
  EFI_STATUS(*Hash)
  (BOARD_HASH_PROTOCOL*, const EFI_GUID* Algorithm, size_t Count, const uint8_t* const* Regions, const size_t* Lengths,
   uint8_t* Digest);
};

// An event group that is signalled when the power-on screen has a keyboard.
inline constexpr EFI_GUID kConInReadyGroup = Guid("1BB13967-8B24-411B-9828-18D285A9CC4D");

inline constexpr char16_t kSaveCountName[] = u"SetUpdateCountVar";
inline constexpr EFI_GUID kSaveCountGuid = Guid("81C76078-BFDE-4368-9790-570914C01A65");
