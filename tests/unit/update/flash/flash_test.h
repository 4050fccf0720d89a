// Setup with the reference board's flash module, a flash chip and a USB stick.
#pragma once

#include "platform/base/protocol.h"
#include "platform/uefi/flash_module.h"
#include "refboard/flash/flash_chip.h"
#include "refboard/flash/flash_module.h"
#include "resources/build_settings.h"
#include "tests/support/firmware_image.h"
#include "tests/support/setup_test.h"

class FlashTest : public SetupTest {
 protected:
  FlashTest() {
    refboard::InstallFlashChipAt(chip);
    // The module has one set of globals here, so the running firmware's copy gets a record of its own.
    refboard::StartFlashModule(gImageHandle);
    resident = *LocateProtocol<KORU_FLASH_PROTOCOL>();
    resident_information = *std::exchange(resident.Information, &resident_information);
    resident_information.Model = "Resident";
    machine.protocols.Remove(KORU_FLASH_PROTOCOL::kGuid);
    InstallOnNewHandle(&resident);
  }

  fake::Bytes Update(std::string_view model = kBoardModel, EFI_STATUS load_status = EFI_SUCCESS) {
    const auto entry = [](EFI_HANDLE image, EFI_LOADED_IMAGE_PROTOCOL& loaded) {
      loaded.Unload = [](EFI_HANDLE) { return EFI_SUCCESS; };
      return refboard::StartFlashModule(image);
    };
    const std::string name = load_status == EFI_SUCCESS ? "module" : "unsigned module";
    return image::Update(machine.images.Define(name, {entry, load_status, true}), model);
  }

  // Stops at the question of the update method.
  void OpenUtility() {
    EnterSetup();
    OpenPath({u"Tools", u"QV Flash 3 Utility"});
  }

  // The flash page's line that names the image, such as "File Path: fs0:\\".
  static std::u16string PathLine() {
    for (const std::u16string& text : Texts()) {
      if (text.starts_with(u"File Path: ")) return text;
    }
    return {};
  }
  // Keeps the path line as it stands when the first block of an image is written.
  static void WatchPathLineWhileWriting() {
    path_line_while_writing.reset();
    static decltype(refboard::FLASH_CHIP_PROTOCOL::WriteBlock) write;
    auto& chip = *LocateProtocol<refboard::FLASH_CHIP_PROTOCOL>();
    write = std::exchange(chip.WriteBlock, [](size_t block, const uint8_t* data, size_t size) {
      if (!path_line_while_writing) path_line_while_writing = PathLine();
      return write(block, data, size);
    });
  }
  static inline std::optional<std::u16string> path_line_while_writing;

  bool ChipHolds(const fake::Bytes& update) const { return std::equal(update.begin(), update.end(), chip.begin()); }
  bool ChipIsBlank() const { return chip == fake::Bytes(chip.size()); }

  fake::Bytes chip = fake::Bytes(1 << 20);
  KORU_FLASH_PROTOCOL resident;
  KORU_FLASH_INFORMATION resident_information;
};
