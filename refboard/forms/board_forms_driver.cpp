/*
 * Runs the board's setup pages, with one driver for each form set and special behaviour only in
 * the first. When setup opens, the main driver gathers firmware facts into strings and status
 * variables that the forms use; later changes edit the values held by the browser or ask it to
 * exit. Factory values go in before the form sets are published. Removing the firmware's forms
 * relies on the package handles that publishing leaves in the drivers, so it has to come
 * afterwards.
 */
#include "refboard/forms/board_forms_driver.h"

#include <algorithm>
#include <list>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/ifr.h"
#include "refboard/flash/flash_chip.h"
#include "refboard/forms/board_forms.h"
#include "refboard/forms/board_status.h"
#include "refboard/forms/monitor_tab.h"
#include "refboard/monitor/operating_point.h"
#include "refboard/volume.h"

namespace refboard {
namespace {

using namespace board_forms;

constexpr char16_t kStatusStore[] = u"BoardStatus";

// What the simulated memory modules are sold for. The frequency is an option of its question.
constexpr uint8_t kTunerMemoryProfile = 2;
constexpr uint8_t kProfileFrequency = 7;
constexpr uint16_t kProfileMillivolts = 1350;
constexpr uint8_t kProfileTimings[] = {16, 18, 18, 18, 38};

// The description of a load option that may be deleted, which a legacy one may not.
std::optional<std::u16string> DeletableOption(std::u16string_view kind, size_t number) {
  // Option 10 of kind "Boot" is the variable Boot000A. A load option holds its attributes, the
  // length of its device path, the description and then the path, whose first byte is the type
  // tested below.
  const Buffer variable = GetVariableData(Format(u"%s%04X", kind, number).c_str(), kGlobalVariableGuid);
  ByteReader option(variable);
  // A missing variable leaves nothing to read, so it ends here as not deletable.
  if (!option.U32() || !option.U16()) return std::nullopt;
  auto description = option.Ucs2Text();
  return option.U8() == BBS_DEVICE_PATH ? std::nullopt : description;
}

class MainFormsDriver : public FormsDriver {
 public:
  MainFormsDriver() : FormsDriver(Forms()) {}

 private:
  // Form-open calls for other questions, and actions not handled here, end as unsupported.
  EFI_STATUS OnCallback(const FormCallback& call) override {
    // Every interactive question is told when setup opens; one of them stands for all.
    if (call.action == EFI_BROWSER_ACTION_FORM_OPEN && call.question == Question::StartScreen) {
      Survey();
      return EFI_SUCCESS;
    }
    if (call.action == EFI_BROWSER_ACTION_RETRIEVE) return ShowSensorReading(*this, call);
    return call.action == EFI_BROWSER_ACTION_CHANGED ? OnChanged(call) : EFI_UNSUPPORTED;
  }

  EFI_STATUS OnChanged(const FormCallback& call) {
    switch (call.question) {
      case Question::OverclockTuner:
        return call.value->u8 == kTunerMemoryProfile ? ShowMemoryProfile() : EFI_SUCCESS;
      case Question::DeleteBootOption:
        // The chosen value is an option number, which Unlist uses as an index into the status list
        // at this offset.
        return Unlist(offsetof(BOARD_STATUS, BootOption), sizeof(BOARD_STATUS::BootOption), call.value->u16);
      case Question::DeleteDriverOption:
        return Unlist(offsetof(BOARD_STATUS, DriverOption), sizeof(BOARD_STATUS::DriverOption), call.value->u16);
      case Question::StartScreen:
        *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
        return EFI_SUCCESS;
      default:
        return ShowSensorReading(*this, call);
    }
  }

  void Survey() {
    SetText(String::FirmwareVersion, Widen(InstalledFirmwareVersion()));
    // The high half is the major version and the low half the minor one times ten: 0x00020046
    // gives 2 and 70, shown as 2.7.
    SetText(String::UefiRevision,
            Format(u"%d.%d", gST->Hdr.Revision >> 16, static_cast<uint16_t>(gST->Hdr.Revision) / 10));
    SetText(String::Processor, Widen(kProcessorName));
    SetText(String::TotalMemory, Format(u"%d MB", MemoryMegabytes()));

    BOARD_STATUS status{};
    ListOptions(u"Boot", String::BootOption0, status.BootOption);
    ListOptions(u"Driver", String::DriverOption0, status.DriverOption);
    // Stored only once both lists are filled, since the forms read this variable and not the local
    // copy.
    Store(kStatusStore, BytesOf(status));
    Store(u"DriverHealthCount", BytesOf(static_cast<uint16_t>(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>().size())));
  }

  // The option number selects both the flag and the string: Boot0003 sets flag 3 and the string
  // BootOption3. This needs consecutive string IDs, as many as there are flags. An absent option
  // gets flag 0 and keeps its old string.
  void ListOptions(std::u16string_view kind, EFI_STRING_ID first_name, MutableByteSpan listed) {
    static_assert(String::BootOption15 - String::BootOption0 + 1 == sizeof(BOARD_STATUS::BootOption));
    static_assert(String::DriverOption3 - String::DriverOption0 + 1 == sizeof(BOARD_STATUS::DriverOption));
    for (size_t number = 0; number < listed.size(); ++number) {
      const auto description = DeletableOption(kind, number);
      listed[number] = description.has_value();
      if (description) SetText(first_name + number, *description);
    }
  }

  // Clears a flag in the browser's copy: driver option 2 is byte 16 + 2 = 18. A number outside the
  // list succeeds without effect, so it cannot reach into the neighbouring list.
  EFI_STATUS Unlist(size_t list, size_t length, uint16_t number) {
    return number < length ? Show(kStatusStore, list + number, BytesOf(uint8_t{0})) : EFI_SUCCESS;
  }

  EFI_STATUS ShowMemoryProfile() {
    Show(kSetupVariableName, offsetof(BOARD_SETUP, MemoryFrequency), BytesOf(kProfileFrequency));
    Show(kSetupVariableName, offsetof(BOARD_SETUP, DramVoltage), BytesOf(kProfileMillivolts));
    // Writes all five timings as one run of bytes from CasLatency on, so the fields there must
    // stay adjacent and in the order of the array.
    return Show(kSetupVariableName, offsetof(BOARD_SETUP, CasLatency), kProfileTimings);
  }
};

// A list never moves its elements, which matters because publishing hands out pointers into each
// driver.
std::list<FormsDriver>& OtherForms() {
  static std::list<FormsDriver> drivers;
  return drivers;
}

// Callers change the section in place. RemoveSetupData inverts its first byte, so calling it twice
// puts the old value back.
MutableByteSpan SetupDataSection() { return SectionInVolume(kDriverFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID); }

}  // namespace

FormsDriver& BoardForms() {
  static MainFormsDriver driver;
  return driver;
}

void InstallBoardForms() {
  InstallFactoryValues(Forms());
  for (size_t form_set = 0; form_set < Forms().PackageLists.size(); ++form_set) {
    // The first form set needs the callbacks of the main driver; the others use the plain one. A
    // failure is logged and the remaining form sets are still tried.
    const EFI_STATUS status = (form_set == 0 ? BoardForms() : OtherForms().emplace_back(Forms(), form_set)).Publish();
    if (EFI_ERROR(status)) DebugPrint("board: form set %d is not published: %r\n", form_set, status);
  }
}

void RemoveFirmwareForms() {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  // Room for 64 handles. With more, the listing fails and no forms are removed.
  std::array<EFI_HII_HANDLE, 64> packages = {};
  size_t size = sizeof packages;
  if (EFI_ERROR(database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, packages.data()))) return;
  // The size is now in bytes: with 8-byte handles, 40 means five packages.
  for (const EFI_HII_HANDLE package : std::span(packages).first(size / sizeof packages[0])) {
    // The forms to keep are those of the main driver and of every driver in the list.
    const bool is_own =
        package == BoardForms().Package() || std::ranges::count(OtherForms(), package, &FormsDriver::Package);
    if (!is_own) database->RemovePackageList(database, package);
  }
}

// Under another GUID the section is somebody else's.
void RemoveSetupData() { SetupDataSection()[0] ^= 0xFF; }

// Fills only the end of the section, by half the size of the setup data, so its GUID and the
// beginning stay readable.
void DamageSetupData() { std::ranges::fill(SetupDataSection().last(Forms().SetupData.size() / 2), 0xFF); }

}  // namespace refboard
