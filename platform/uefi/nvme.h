// Admin commands to an NVM Express controller.
#pragma once

#include "platform/uefi/types.h"

// The board puts it, without an interface, on the controllers whose drives setup may erase.
inline constexpr EFI_GUID kNvmeControllerMarkerGuid = Guid("AFA4CF3F-AF71-4C30-A4FB-2910E771F9B0");

enum NvmeAdminOpcode : uint8_t { kNvmeIdentify = 0x06, kNvmeFormatNvm = 0x80 };

// What an Identify command asks about.
enum class NvmeIdentifyKind : uint32_t { Namespace = 0, Controller = 1 };

// The secure-erase setting of Format NVM.
enum class NvmeErase : uint32_t { None = 0, UserData = 1, Cryptographic = 2 };
inline constexpr uint32_t kNvmeEraseShift = 9;

struct NVME_CONTROLLER_DATA {
  static constexpr uint16_t kHasFormatNvm = 0x02;
  static constexpr uint8_t kHasCryptographicErase = 0x04;

  uint8_t Reserved0[24];
  char Model[40];
  uint8_t Reserved64[192];
  uint16_t AdminCommands;
  uint8_t Reserved258[266];
  uint8_t FormatAttributes;
  uint8_t Reserved525[3571];
};
static_assert(sizeof(NVME_CONTROLLER_DATA) == 4096 && offsetof(NVME_CONTROLLER_DATA, FormatAttributes) == 524);

struct NVME_NAMESPACE_DATA {
  uint64_t Size;
  uint64_t Capacity;  // in blocks
  uint8_t Reserved16[10];
  uint8_t CurrentFormat;  // the low four bits index Formats
  uint8_t Reserved27[101];
  struct {
    uint16_t MetadataSize;
    uint8_t BlockSizeLog2;
    uint8_t Performance;
  } Formats[16];
  uint8_t Reserved192[3904];
};
static_assert(sizeof(NVME_NAMESPACE_DATA) == 4096 && offsetof(NVME_NAMESPACE_DATA, Formats) == 128);

struct EFI_NVM_EXPRESS_COMMAND {
  static constexpr uint8_t kCdw10Valid = 0x04;

  uint32_t Opcode = 0;
  uint8_t Flags = 0;
  uint32_t Nsid = 0;
  uint32_t Cdw2And3[2] = {};
  uint32_t Cdw10 = 0;
  uint32_t Cdw11To15[5] = {};
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
  uint32_t Words[4] = {};
};

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
  static constexpr uint8_t kAdminQueue = 0;

  uint64_t CommandTimeout = 0;  // in 100 ns
  void* TransferBuffer = nullptr;
  uint32_t TransferLength = 0;
  void* MetadataBuffer = nullptr;
  uint32_t MetadataLength = 0;
  uint8_t QueueType = kAdminQueue;
  EFI_NVM_EXPRESS_COMMAND* NvmeCmd = nullptr;
  EFI_NVM_EXPRESS_COMPLETION* NvmeCompletion = nullptr;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET) == 56);

struct EFI_NVM_EXPRESS_PASS_THRU_MODE {
  uint32_t Attributes;
  uint32_t IoAlign;
  uint32_t NvmeVersion;
};

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("52C78312-8EDC-4233-98F2-1A1AA5E388A5");
  static constexpr uint32_t kBeforeFirstNamespace = 0xFFFFFFFF;
  using This = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL*;

  EFI_NVM_EXPRESS_PASS_THRU_MODE* Mode;
  EFI_STATUS (*PassThru)(This, uint32_t NamespaceId, EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* Packet, EFI_EVENT Event);
  EFI_STATUS (*GetNextNamespace)(This, uint32_t* NamespaceId);
};
