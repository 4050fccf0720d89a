#include "engine/power_on/boot_logo_table.h"

#include <numeric>
#include <string_view>

#include "platform/base/protocol.h"
#include "platform/pictures/bmp.h"
#include "resources/build_settings.h"

EFI_ACPI_BGRT* gBgrtTable = nullptr;
size_t gBgrtTableKey = 0;

namespace {

constexpr size_t kMinBmpBlockSize = 4 << 20;

constexpr EFI_ACPI_DESCRIPTION_HEADER kHeader = {
    .Signature = {'B', 'G', 'R', 'T'},
    .Length = sizeof(EFI_ACPI_BGRT),
    .Revision = 1,
    .Checksum = 0,
    .OemId = {},
    .OemTableId = {},
    .OemRevision = 0x01072009,
    .CreatorId = {'Z', 'E', 'P', ' '},
    .CreatorRevision = 0x00010013,
};

EFI_STATUS Publish(EFI_ACPI_TABLE_PROTOCOL* acpi, EFI_ACPI_BGRT* table) {
  const ByteSpan bytes = BytesOf(*table);
  table->Header.Checksum -= static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0));
  return acpi->InstallAcpiTable(acpi, table, sizeof(*table), &gBgrtTableKey);
}

// The protocol, when there was a table and it is no longer published. A table that a failed reinstall left without
// a key counts as withdrawn already.
EFI_ACPI_TABLE_PROTOCOL* Withdraw() {
  auto* acpi = gBgrtTable ? LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>() : nullptr;
  if (!acpi || (gBgrtTableKey && EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtTableKey)))) return nullptr;
  gBgrtTableKey = 0;
  return acpi;
}

}  // namespace

Buffer CaptureRecordedRegionBmp(const ScreenRect& region) {
  const BltImage picture = ReadScreenArea(region);
  return picture.empty() ? Buffer() : EncodeBmp(picture, BmpDepth::Bits24, kMinBmpBlockSize);
}

void InstallBgrtTable(Buffer bmp, size_t x, size_t y) {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || !bmp) return;
  EFI_ACPI_BGRT table = {.Header = kHeader,
                         .Version = 1,
                         .Status = EFI_ACPI_BGRT::kDisplayed,
                         .ImageType = 0,
                         .ImageAddress = reinterpret_cast<uintptr_t>(bmp.data()),
                         .ImageOffsetX = static_cast<uint32_t>(x),
                         .ImageOffsetY = static_cast<uint32_t>(y)};
  std::string_view(kAcpiOemId).copy(table.Header.OemId, sizeof(table.Header.OemId));
  std::string_view(kAcpiOemTableId).copy(table.Header.OemTableId, sizeof(table.Header.OemTableId));

  RemoveBgrtTable();
  Buffer saved = Buffer::CopyOf(BytesOf(table));
  if (!saved || EFI_ERROR(Publish(acpi, saved.As<EFI_ACPI_BGRT>()))) return;
  gBgrtTable = reinterpret_cast<EFI_ACPI_BGRT*>(saved.Release());
  gBgrtTable->ImageAddress = reinterpret_cast<uintptr_t>(bmp.Release());
}

void ReinstallBgrtTable() {
  auto* acpi = Withdraw();
  if (!acpi) return;
  gBgrtTable->Status = 0;
  Publish(acpi, gBgrtTable);
}

void RemoveBgrtTable() {
  if (!Withdraw()) return;
  const PoolPtr<EFI_ACPI_BGRT> table(std::exchange(gBgrtTable, nullptr));
  gBS->FreePool(reinterpret_cast<void*>(table->ImageAddress));
}
