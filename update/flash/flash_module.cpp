#include "update/flash/flash_module.h"

#include <vector>

#include "engine/hii/hii_strings.h"
#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/firmware_volume.h"
#include "resources/build_settings.h"
#include "resources/strings.h"
#include "update/flash/image_search.h"

namespace {

constexpr size_t kMaxTextLength = 255;
constexpr size_t kSettleMicroseconds = 500'000;

struct Installation {
  EFI_HANDLE handle;
  KORU_FLASH_PROTOCOL* module;
};

struct Replacement {
  std::vector<Installation> resident;
  EFI_HANDLE image = nullptr;
};
std::optional<Replacement> gReplacement;

// The module's callback takes no context.
struct {
  const uint32_t* counter;
  uint32_t start;
  void (*report)(uint32_t done, uint32_t total);
} gProgress;

int32_t IgnoreProgress() { return 0; }

int32_t FlashProgressCallback() {
  if (!gProgress.counter) return 0;
  const uint32_t done = gProgress.start - *gProgress.counter;
  if (done <= gProgress.start) gProgress.report(done, gProgress.start);
  return 0;
}

std::string ModuleText(const char* text) {
  std::string copy;
  while (text && *text && copy.size() < kMaxTextLength) copy += *text++;
  return copy;
}

const KORU_FLASH_PROTOCOL* FindModule() {
  const auto* module = LocateProtocol<KORU_FLASH_PROTOCOL>();
  return module && module->Information ? module : nullptr;
}

bool Call(const KORU_FLASH_PROTOCOL& module, KORU_FLASH_PROTOCOL::Operation operation, ByteSpan image,
          KORU_FLASH_PROTOCOL::Progress progress) {
  if (uint32_t* flags = module.Information->Flags) *flags = KORU_FLASH_PROTOCOL::kUpdateFlags;
  return operation(image.data(), progress, KORU_FLASH_PROTOCOL::kUpdateMode) == 0;
}

// A module is told no size, so it has to believe the header's.
bool IsCutShort(ByteSpan image) {
  const auto header = ReadAt<FIRMWARE_CAPSULE_HEADER>(image, 0);
  return header && header->CapsuleGuid == FIRMWARE_CAPSULE_HEADER::kGuid && header->CapsuleImageSize > image.size();
}

std::vector<Installation> UninstallModules() {
  std::vector<Installation> removed;
  for (EFI_HANDLE handle : LocateHandles<KORU_FLASH_PROTOCOL>()) {
    auto* module = HandleProtocol<KORU_FLASH_PROTOCOL>(handle);
    if (!EFI_ERROR(UninstallProtocol(handle, module))) removed.push_back({handle, module});
  }
  return removed;
}

}  // namespace

EFI_STATUS LoadFlashModuleFromImage(ByteSpan image) {
  UnloadFlashModule();
  ImageSearch search;
  const auto code = search.FindFileSection(SkipCapsuleHeader(image), kFlashModuleFile, EFI_SECTION_PE32);
  if (!code) return EFI_NOT_FOUND;
  // The running module is the only judge of an image: without one, nothing of the image may run.
  if (IsCutShort(image) || !ValidateFlashImage(image)) return kImageRefused;

  gReplacement = Replacement{UninstallModules()};
  EFI_HANDLE loaded = nullptr;
  EFI_STATUS status = gBS->LoadImage(false, gImageHandle, nullptr, code->data(), code->size(), &loaded);
  // Secure Boot's refusal is the one error that leaves the image loaded.
  if (status == EFI_SECURITY_VIOLATION && loaded) gBS->UnloadImage(loaded);
  if (!EFI_ERROR(status)) status = gBS->StartImage(loaded, nullptr, nullptr);
  if (EFI_ERROR(status)) return EFI_LOAD_ERROR;
  gReplacement->image = loaded;
  return EFI_SUCCESS;
}

void UnloadFlashModule() {
  if (!gReplacement) return;
  UninstallModules();
  if (gReplacement->image) gBS->UnloadImage(gReplacement->image);
  for (Installation& resident : gReplacement->resident) {
    // A handle disappears with its last protocol.
    if (EFI_ERROR(InstallProtocol(resident.handle, resident.module))) InstallOnNewHandle(resident.module);
  }
  gReplacement.reset();
}

bool ValidateFlashImage(ByteSpan image) {
  const KORU_FLASH_PROTOCOL* module = FindModule();
  return module && Call(*module, module->Validate, image, IgnoreProgress);
}

FlashImageInfo GetFlashImageInfo() {
  const KORU_FLASH_PROTOCOL* module = FindModule();
  if (!module) return {};
  const KORU_FLASH_INFORMATION& info = *module->Information;
  return {ModuleText(info.Model), ModuleText(info.VersionMajor), ModuleText(info.VersionMinor), ModuleText(info.Date)};
}

EFI_STATUS FlashBiosImage(ByteSpan image, void (*progress)(uint32_t done, uint32_t total), std::u16string& error) {
  const KORU_FLASH_PROTOCOL* module = FindModule();
  if (!module) {
    error = HiiText(Str::FlashModuleMissing);
    return EFI_NOT_FOUND;
  }
  LockConsoleInput(false);
  const uint32_t* counter = module->Information->Remaining;
  gProgress = {counter, counter ? *counter : 0, progress};
  if (!Call(*module, module->Flash, image, FlashProgressCallback)) {
    error = Format(u"%a", ModuleText(module->Information->Error));
    return EFI_UNSUPPORTED;
  }
  gBS->Stall(kSettleMicroseconds);
  return EFI_SUCCESS;
}

void LockConsoleInput(bool verify_keyboard) {
  if (auto* console = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>()) console->LockStdIn(console, kConsoleLockPassword);
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, verify_keyboard);
}
