// Takes the screen over from the generic firmware under the board.
#include "platform/base/protocol.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics_output.h"
#include "refboard/boot/boot.h"

namespace refboard {
namespace {

struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("EB97088E-CFDF-49C6-BE4B-D906A5B20E86");

  uint32_t AcpiVersion;
  EFI_STATUS (*GetAcpiTable)(size_t Index, EFI_ACPI_DESCRIPTION_HEADER** Table, uint32_t* Version, size_t* Key);
};

// The logo, setup and every boot use this mode.
constexpr uint32_t kSetupWidth = 1024, kSetupHeight = 768;

EFI_HANDLE gDisplay;
decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::QueryMode) gQueryMode;

// Until the display has a text console again, it admits only to its present mode.
EFI_STATUS QueryPresentMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t mode, size_t* size,
                            EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  const bool hidden =
      mode != output->Mode->Mode && !HandleHasProtocol(gDisplay, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid);
  return hidden ? EFI_UNSUPPORTED : gQueryMode(output, mode, size, info);
}

std::optional<uint32_t> FindSetupMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    if (EFI_ERROR(output->QueryMode(output, mode, &size, Out(info)))) continue;
    if (info->HorizontalResolution == kSetupWidth && info->VerticalResolution == kSetupHeight) return mode;
  }
  return std::nullopt;
}

// The text console centres itself once, for the video mode of its own choice. The logo, setup and every boot run in
// 1024 x 768, so it is started again with no other choice.
void RestartTextConsole(EFI_HANDLE display) {
  auto* output = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  const auto mode = FindSetupMode(output);
  if (!mode) return;
  gBS->DisconnectController(display, nullptr, nullptr);
  output->SetMode(output, *mode);
  gDisplay = display;
  gQueryMode = std::exchange(output->QueryMode, QueryPresentMode);
  gBS->ConnectController(display, nullptr, nullptr, true);
  output->QueryMode = gQueryMode;
}

// The operating system would otherwise be told of two logos.
void WithdrawGenericLogo() {
  const auto* tables = LocateProtocol<EFI_ACPI_SDT_PROTOCOL>();
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  EFI_ACPI_DESCRIPTION_HEADER* table = nullptr;
  uint32_t version = 0;
  for (size_t index = 0, key; tables && acpi && !EFI_ERROR(tables->GetAcpiTable(index, &table, &version, &key));
       ++index) {
    if (std::string_view(table->Signature, sizeof(table->Signature)) == "BGRT") acpi->UninstallAcpiTable(acpi, key);
  }
}

}  // namespace

void TakeOverScreen() {
  WithdrawGenericLogo();
  for (EFI_HANDLE display : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (HandleHasProtocol(display, EFI_DEVICE_PATH_PROTOCOL::kGuid)) RestartTextConsole(display);
  }
}

}  // namespace refboard
