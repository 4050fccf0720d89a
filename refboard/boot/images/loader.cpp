// What the machine's disks boot: it says where it was started from and what it was given.
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "platform/uefi/console.h"
#include "platform/uefi/loaded_image.h"
#include "refboard/boot/drive_kind.h"

namespace {

void Print(const std::u16string& line) { gST->ConOut->OutputString(gST->ConOut, (line + u"\r\n").c_str()); }

EFI_INPUT_KEY WaitForKey() {
  EFI_INPUT_KEY key{};
  size_t index = 0;
  while (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  return key;
}

}  // namespace

EFI_STATUS LoaderMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const auto* kind = refboard::KindOfDrive(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(loaded->DeviceHandle));
  const std::u16string_view drive = kind ? kind->name : u"firmware";
  const auto current = GetVariableAs<uint16_t>(u"BootCurrent", kGlobalVariableGuid);
  const std::u16string option = current ? Format(u"Boot%04X", *current) : u"no boot option";
  const std::u16string arguments = Ucs2FieldText({static_cast<uint8_t*>(loaded->LoadOptions), loaded->LoadOptionsSize});

  gST->ConIn->Reset(gST->ConIn, false);
  gST->ConOut->SetAttribute(gST->ConOut, EFI_LIGHTGRAY);
  gST->ConOut->ClearScreen(gST->ConOut);
  Print(Format(u"Booted from the %s through %s.", drive, option));
  if (!arguments.empty()) Print(Format(u"Load options: %s", arguments));
  Print(u"\r\nEnter restarts the machine. Esc returns to the firmware.");
  DebugPrint("loader: %s, %s, \"%s\"\n", drive, option, arguments);

  for (;;) {
    const EFI_INPUT_KEY key = WaitForKey();
    if (key.ScanCode == SCAN_ESC) return EFI_SUCCESS;
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
}
