// An NVM Express namespace is erased by formatting it with a secure-erase setting.
#include <algorithm>

#include "board/erase/erase_drives.h"
#include "platform/base/drive_identity.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/nvme.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/pci_registers.h"

namespace {

using NvmeController = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

// Walks the NVM Express controllers and their namespaces and makes a record of each active one it
// can list. One NvmeIdentity block per controller carries the identify answers into the record's
// name, capacity and status. The erase setting is chosen at the same time, so EraseDrive later
// only has to send it. Commands to the drive pass through SendAdminCommand, which waits for the
// answer. A record holds a reference to its controller's protocol and must not be used after that
// protocol is gone.
constexpr uint64_t kIdentifyTimeout = kTimerSecond / 2;
// A format may have to overwrite the whole namespace before it completes, so it gets six minutes
// where an identify gets half a second.
constexpr uint64_t kFormatTimeout = 360 * kTimerSecond;

// Only Cdw10 is marked valid, so `argument` is the one command-specific value that counts. Without
// `data` the packet carries a null buffer of length 0, which suits a command that transfers
// nothing, such as a format.
EFI_STATUS SendAdminCommand(NvmeController& controller, uint32_t namespace_id, NvmeAdminOpcode opcode,
                            uint32_t argument, uint64_t timeout, MutableByteSpan data = {}) {
  EFI_NVM_EXPRESS_COMMAND command{
      .Opcode = opcode, .Flags = EFI_NVM_EXPRESS_COMMAND::kCdw10Valid, .Nsid = namespace_id, .Cdw10 = argument};
  EFI_NVM_EXPRESS_COMPLETION completion;
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{.CommandTimeout = timeout,
                                                  .TransferBuffer = data.data(),
                                                  .TransferLength = static_cast<uint32_t>(data.size()),
                                                  .NvmeCmd = &command,
                                                  .NvmeCompletion = &completion};
  // The null event makes the call block, so the command, completion and packet can live on this
  // stack.
  return controller.PassThru(&controller, namespace_id, &packet, nullptr);
}

// The transfer goes through a block of its own, because the controller decides how that must be aligned.
EFI_STATUS NvmeIdentify(NvmeController& controller, uint32_t namespace_id, NvmeIdentifyKind kind,
                        MutableByteSpan data) {
  // An alignment of 0 also means that no alignment is required. Raising it to 1 keeps the modulo
  // below from dividing by zero.
  const size_t alignment = std::max<size_t>(controller.Mode->IoAlign, 1);
  Buffer block = Buffer::Allocate(data.size() + alignment - 1);
  if (!block) return EFI_OUT_OF_RESOURCES;
  // With an alignment of 4096 and a block at an address ending in 0x010, the lead is 4096 - 16 =
  // 4080 bytes. The outer modulo turns 4096 into 0 for a block that is already aligned, so the
  // lead never exceeds the alignment - 1 spare bytes.
  const size_t lead = (alignment - reinterpret_cast<uintptr_t>(block.data()) % alignment) % alignment;
  const MutableByteSpan aligned = MutableByteSpan(block).subspan(lead, data.size());
  const EFI_STATUS status =
      SendAdminCommand(controller, namespace_id, kNvmeIdentify, static_cast<uint32_t>(kind), kIdentifyTimeout, aligned);
  // The copy is made whatever the status is, so a caller must check the status before it uses
  // `data`.
  std::ranges::copy(aligned, data.begin());
  return status;
}

// The namespace gets its first block format, whichever it had.
EFI_STATUS NvmeFormatNvm(NvmeController& controller, uint32_t namespace_id, NvmeErase setting) {
  // Only the erase setting is filled in. The bits that select the block format stay 0, which is
  // what picks the first one.
  const uint32_t argument = static_cast<uint32_t>(setting) << kNvmeEraseShift;
  return SendAdminCommand(controller, namespace_id, kNvmeFormatNvm, argument, kFormatTimeout);
}

// These drives get a user-data erase even where they offer the cryptographic one.
bool NeedsUserDataErase(EFI_PCI_IO_PROTOCOL& pci) {
  constexpr uint8_t kPciSubsystemVendorId = 0x2C;
  // Vendor in the low half, device or subsystem in the high half.
  constexpr uint32_t kDevice = 0x2522'8086;
  constexpr uint32_t kSubsystems[] = {0x3806'8086, 0x3807'8086};
  // A failed read yields 0, which matches none of the IDs above, so such a drive is not treated as
  // an exception.
  const auto read_ids = [&pci](uint8_t offset) {
    uint32_t ids = 0;
    return EFI_ERROR(pci.Pci.Read(&pci, EfiPciIoWidthUint32, offset, 1, &ids)) ? 0 : ids;
  };
  return read_ids(kPciVendorId) == kDevice && std::ranges::count(kSubsystems, read_ids(kPciSubsystemVendorId));
}

NvmeErase GetNvmeEraseSupport(EFI_HANDLE handle, const NVME_CONTROLLER_DATA& controller) {
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
  // Without PCI access or the format command there is no way to erase, and the drive is listed as
  // not supported.
  if (!pci || !(controller.AdminCommands & controller.kHasFormatNvm)) return NvmeErase::None;
  const bool has_keys = controller.FormatAttributes & controller.kHasCryptographicErase;
  return has_keys && !NeedsUserDataErase(*pci) ? NvmeErase::Cryptographic : NvmeErase::UserData;
}

// 0 for figures that no drive can have.
uint64_t CapacityInBytes(const NVME_NAMESPACE_DATA& space) {
  // The modulo keeps the index inside the table whatever the drive reports.
  const uint8_t shift = space.Formats[space.CurrentFormat % std::size(space.Formats)].BlockSizeLog2;
  // The shift is tested first, because shifting a 64-bit value by 64 or more is undefined. The
  // second test rejects a product that would overflow. For example, 1,000,215,216 blocks with a
  // shift of 9 give 512,110,190,592 bytes.
  return shift < 64 && space.Capacity <= UINT64_MAX >> shift ? space.Capacity << shift : 0;
}

class NvmeDrive final : public EraseDriveRecord {
 public:
  NvmeDrive(NvmeController& controller, uint32_t namespace_id, NvmeErase support)
      : controller_(controller), namespace_id_(namespace_id), support_(support) {}

  SecureEraseResult EraseDrive() override {
    // A timeout or any other failed format ends up as Unsupported too. No password is involved, so
    // nothing has to be undone.
    const bool erased = support_ != NvmeErase::None && !EFI_ERROR(NvmeFormatNvm(controller_, namespace_id_, support_));
    return erased ? SecureEraseResult::Success : SecureEraseResult::Unsupported;
  }

 private:
  NvmeController& controller_;
  const uint32_t namespace_id_;
  const NvmeErase support_;
};

// Too large to put on the stack lightly, so ListNamespaces allocates one and reuses it for each
// namespace.
struct NvmeIdentity {
  NVME_CONTROLLER_DATA controller;
  NVME_NAMESPACE_DATA space;
};

// A controller may count hundreds of namespaces that are not in use, and answers for them with zeros.
bool IsActive(const NVME_NAMESPACE_DATA& space) { return space.Size != 0; }

// For an inactive namespace this returns success early and leaves `identity.controller` as it was.
// Test IsActive before reading that half.
EFI_STATUS IdentifyNamespace(NvmeController& controller, uint32_t namespace_id, NvmeIdentity& identity) {
  using enum NvmeIdentifyKind;
  EFI_STATUS status = NvmeIdentify(controller, namespace_id, Namespace, MutableBytesOf(identity.space));
  if (EFI_ERROR(status) || !IsActive(identity.space)) return status;
  // Some controllers describe themselves only when no namespace is named.
  status = NvmeIdentify(controller, namespace_id, Controller, MutableBytesOf(identity.controller));
  return EFI_ERROR(status) ? NvmeIdentify(controller, 0, Controller, MutableBytesOf(identity.controller)) : status;
}

std::unique_ptr<EraseDriveRecord> BuildNvmeEraseRecord(EFI_HANDLE handle, NvmeController& controller,
                                                       uint32_t namespace_id, const NvmeIdentity& identity) {
  // Null means "do not list", which is not an error: the caller goes on to the next namespace.
  if (!IsActive(identity.space) || !HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle)) return nullptr;
  const NvmeErase support = GetNvmeEraseSupport(handle, identity.controller);
  auto drive = std::make_unique<NvmeDrive>(controller, namespace_id, support);
  drive->port = u"M2: ";
  drive->name = Widen(NvmeModel(BytesOf(identity.controller)));
  drive->capacity = GigabyteText(CapacityInBytes(identity.space));
  drive->status = support == NvmeErase::None ? EraseDriveStatus::NotSupported : EraseDriveStatus::Ready;
  return drive;
}

EFI_STATUS ListNamespaces(EFI_HANDLE handle, NvmeController& controller, EraseDriveList& drives) {
  Buffer block = Buffer::Allocate(sizeof(NvmeIdentity));
  auto* identity = block.As<NvmeIdentity>();
  if (!identity) return EFI_OUT_OF_RESOURCES;
  // The start value asks for the first namespace. Each call then replaces `id` with the one that
  // follows it.
  for (uint32_t id = NvmeController::kBeforeFirstNamespace;;) {
    EFI_STATUS status = controller.GetNextNamespace(&controller, &id);
    // Running out of namespaces is the normal end of the loop, so it becomes success. Another
    // error is passed on, and the records already appended stay in `drives`.
    if (status == EFI_NOT_FOUND) return EFI_SUCCESS;
    if (!EFI_ERROR(status)) status = IdentifyNamespace(controller, id, *identity);
    if (EFI_ERROR(status)) return status;
    if (auto drive = BuildNvmeEraseRecord(handle, controller, id, *identity)) drives.push_back(std::move(drive));
  }
}

}  // namespace

EFI_STATUS EnumerateNvmeDrives(EraseDriveList& drives) {
  for (EFI_HANDLE handle : LocateHandles(kNvmeControllerMarkerGuid)) {
    auto* controller = HandleProtocol<NvmeController>(handle);
    if (!controller) continue;
    // Leaving here also keeps EnumerateEraseDrives from going on to the SATA drives.
    if (const EFI_STATUS status = ListNamespaces(handle, *controller, drives); EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}
