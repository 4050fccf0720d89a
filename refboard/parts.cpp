#include "refboard/parts.h"

#include "refboard/boot/boot.h"
#include "refboard/chipset/chipset.h"
#include "refboard/console/console.h"
#include "refboard/dialogs/dialogs.h"
#include "refboard/fans/fan_chip.h"
#include "refboard/flash/flash_chip.h"
#include "refboard/flash/update_support.h"
#include "refboard/forms/board_forms_driver.h"
#include "refboard/keyboard/on_screen_keyboard.h"
#include "refboard/monitor/inventory.h"
#include "refboard/monitor/sensors.h"
#include "refboard/network/pppoe_carrier.h"
#include "refboard/options.h"
#include "refboard/pictures/image_resources.h"
#include "refboard/pointer/mouse.h"
#include "refboard/probes/probes.h"
#include "refboard/processor.h"
#include "refboard/registers.h"
#include "refboard/security/security.h"
#include "refboard/service/service_client.h"
#include "refboard/services/services.h"
#include "refboard/storage/storage.h"
#include "refboard/tuning_service.h"

namespace refboard {
namespace {

// The option "no-<name>" leaves a standard part out; the option "<name>" adds a variant.
enum Kind { kStandard, kVariant };

struct Part {
  const char* name;
  Kind kind;
  Stage stage;
  void (*fit)();
  const char* help;  // tools/vm --help lists these.
};

using enum Stage;

// For a variant that only changes how a standard part behaves.
void ReadByItsPart() {}

// clang-format off
constexpr Part kParts[] = {
    {"registers", kStandard, BeforeDriver, InstallRegisterSimulation, "the simulated chipset registers"},
    {"processor", kStandard, BeforeDriver, InstallProcessorIdentity, "the processor's identity"},
    {"cpu", kVariant, BeforeDriver, ReadByItsPart, "cpu=800F82 gives the processor another signature"},
    {"register-access", kStandard, BeforeDriver, InstallRegisterAccess, "the platform kind"},
    {"platform", kVariant, BeforeDriver, ReadByItsPart, "platform=3 chooses another platform kind"},
    {"languages", kStandard, BeforeDriver, OfferLanguages, "the nine languages, in place of those of the generic firmware"},
    {"forms", kStandard, BeforeDriver, InstallBoardForms, "the setup pages and their factory values"},
    {"raid-switch", kStandard, BeforeDriver, ServeRaidRequest, "the change to RAID mode that the wizard asks for"},
    {"tuning", kStandard, BeforeDriver, InstallTuningService, "the tuning service"},
    {"missing-setup-data", kVariant, BeforeDriver, RemoveSetupData, "the driver's file has no setup data"},
    {"damaged-setup-data", kVariant, BeforeDriver, DamageSetupData, "half of the setup data is overwritten"},

    {"memory-controller", kStandard, BeforeDriver, InstallMemoryController, "the memory controller's registers"},
    {"monitor", kStandard, BeforeDriver, InstallHardwareMonitor, "the hardware monitor"},
    {"fan-chip", kStandard, BeforeDriver, InstallFanChip, "the fan-control chip and its calibration"},
    {"sensors", kVariant, BeforeDriver, ReadByItsPart, "sensors=0A00:900,0A04:0 pins readings"},
    {"clock-info", kStandard, BeforeDriver, InstallClockInfo, "the record of clocks and memory size"},
    {"voltages", kStandard, BeforeDriver, InstallVoltageSources, "the readings of the adjustable supplies"},
    {"cpu-name", kStandard, BeforeDriver, InstallCpuName, "the processor's name"},
    {"dimm-info", kStandard, BeforeDriver, InstallDimmInfo, "the memory modules' data"},
    {"dimms", kVariant, BeforeDriver, ReadByItsPart, "dimms=1,3 fills only those memory slots"},
    {"chipset-link", kStandard, BeforeDriver, InstallChipsetLink, "the record of the chipset's root port"},
    {"pci", kStandard, Devices, InstallPciTopology, "the simulated PCI functions"},
    {"cards", kVariant, BeforeDriver, ReadByItsPart, "cards=2,3:10DE fills those graphics slots"},

    {"hash", kStandard, BeforeDriver, InstallHashService, "the hash service"},
    {"secure-boot", kStandard, BeforeDriver, KeepSecureBootState, "the keys' status and the Secure Boot switch, for setup"},
    {"tpm", kStandard, BeforeDriver, InstallTpmRecord, "the security device's record"},
    {"tpm-module", kVariant, BeforeDriver, ReadByItsPart, "a discrete security device on its header"},
    {"post-key-service", kVariant, BeforeDriver, InstallPostKeyService, "a driver with power-on keys of its own"},
    {"boot-notify", kVariant, BeforeDriver, InstallBootNotify, "a driver that hears of each EFI boot"},
    {"boot-folder", kVariant, BeforeDriver, InstallBootFolder, "boot-folder=NAME starts that folder's boot manager first"},
    {"legacy-tables", kVariant, BeforeDriver, InstallLegacyTableCopy, "a driver that copies tables into the legacy region"},
    {"reset-request", kVariant, BeforeDriver, InstallResetRequest, "a driver that wants a reset at every second power-on"},

    {"key-codes", kStandard, Devices, InstallKeyCodeInput, "the key-code input protocol"},
    {"mouse", kStandard, Devices, InstallMouse, "the mouse protocol, over the USB tablet"},
    {"pictures", kStandard, Devices, InstallImageResources, "the image resource protocol"},
    {"screen-keyboard", kStandard, Devices, InstallOnScreenKeyboard, "the on-screen keyboard"},
    {"pppoe", kStandard, Devices, InstallPppoeCarrier, "the driver that carries IP over a PPPoE session"},

    {"own-forms-only", kVariant, Devices, RemoveFirmwareForms, "takes away the forms of the generic firmware's drivers"},
    {"service-client", kVariant, Devices, InstallServiceClient, "a driver's page that calls dialogs and the setup service"},
    {"send-form", kVariant, PowerOn, SendClientForm, "that driver shows its page alone, twice, before the boot flow"},

    {"flash-chip", kStandard, BeforeDriver, InstallFlashChip, "the scratch flash chip that updates are written to"},
    {"flash-fault", kVariant, BeforeDriver, [] {}, "a flash chip with a block that cannot be written"},
    {"own-drives", kStandard, Devices, HideLaunchVolume, "the hiding of the volume that QEMU starts the board from"},
    {"crc-sections", kStandard, Devices, InstallCrc32SectionExtractor, "the opener of sections with a CRC-32"},
    {"flash-update", kVariant, Devices, EnterFlashUpdateMode, "flash-update=KORU-5010.CAP starts with that file as the capsule"},
    {"recovery", kVariant, Devices, EnterRecoveryMode, "starts in the recovery boot mode until an update is written"},

    {"report-driver", kVariant, Devices, ReportDriver, "logs what the setup driver has installed"},
    {"ata-drive", kVariant, Devices, InstallAtaDrive, "a simulated SATA SSD with security; ata-drive=PASSWORD locks it"},
    {"ata-frozen", kVariant, Devices, ReadByItsPart, "that SSD is frozen until secure erase asks for a restart"},
    {"nvme-marker", kStandard, Devices, MarkNvmeControllers, "the marker that offers the NVMe drives for secure erase"},
    {"raid", kStandard, Devices, InstallRaidDriver, "the storage driver of RAID mode"},
    {"raid-disks", kVariant, Devices, ReadByItsPart, "raid-disks=SS-P puts SATA and PCIe disks on its six ports"},
    {"raid-fault", kVariant, Devices, ReadByItsPart, "that driver fails to create a volume"},
    {"sample-drives", kStandard, Devices, InstallSampleDrives, "the drives on the SATA ports that are still free"},
    {"password-policy", kVariant, Devices, InstallPasswordPolicy, "a policy that waives the password at power-on"},
    {"dialogs", kVariant, Devices, InstallDialogTour, "a driver that shows each text dialog before the first boot"},
    {"dialog-override", kVariant, Devices, InstallDialogOverride, "dialog-override=PASSWORD draws the dialogs itself"},
    {"small-console", kVariant, Devices, ShrinkConsole, "a console whose only mode is 80 x 25"},
    {"own-screen", kStandard, BeforeDriver, TakeOverScreen, "a text console centred for 1024 x 768, and only our logo in ACPI"},
    {"boot-options", kStandard, Devices, KeepBootOptions, "boot options for the disks and USB sticks"},
    {"version", kStandard, Devices, InstallBoardVersion, "the board's version record"},
    {"messages", kStandard, Devices, ShowEarlyMessages, "the start-up messages from before the screen is up"},
    {"late-messages", kStandard, PowerOn, ShowDriveMessages, "the start-up messages about the drives"},
    {"many-messages", kVariant, PowerOn, ShowManyMessages, "more start-up messages than the screen holds"},
    {"damaged-logo", kVariant, BeforeDriver, DamageLogo, "a logo that cannot be decoded"},
    {"boot-flow", kVariant, Devices, RequestBootFlow, "boot-flow=N sets BootFlow to the hexadecimal N"},
    {"boot-next", kVariant, Devices, RequestBootNext, "boot-next=N sets BootNext to the hexadecimal N"},
    {"legacy-bios", kVariant, Devices, InstallLegacyBios, "a legacy BIOS that lists the drives but boots nothing"},
    {"driver-health", kVariant, Devices, InstallAilingDriver, "a driver with a controller in each state of health"},
    {"time-boot", kVariant, Devices, TimeBootPath, "logs the instructions from the logo to the loader"},

    {"trace-keys", kVariant, Devices, TraceKeys, "logs when a key has been taken, to pace scenarios"},
    {"trace-frames", kVariant, Devices, TraceFrames, "logs what each frame costs, for the benchmarks"},
    {"trace-stack", kVariant, BeforeDriver, TraceStackDepth, "logs the deepest that the stack has been"},
    {"trace-memory", kVariant, Devices, TraceFreeMemory, "logs the free memory each time setup returns"},
    {"trace-least-memory", kVariant, Devices, TraceLeastMemory, "logs the least free memory seen after an allocation"},
    {"wait-for-key", kVariant, Devices, WaitForFirstKey, "holds the power-on screen back until a key is pressed"},
    {"fill-store", kVariant, PowerOn, FillVariableStore, "fill-store=N fills the variable store until N bytes are left"},
    {"watch", kVariant, Devices, WatchVariables, "watch=Name,Name logs these variables whenever they change"},
};
// clang-format on

void FitIfChosen(const Part& part) {
  if (part.kind == kStandard ? !Option(std::string("no-") + part.name) : Option(part.name).has_value()) part.fit();
}

}  // namespace

void FitParts(Stage stage) {
  for (const Part& part : kParts) {
    if (part.stage == stage) FitIfChosen(part);
  }
}

void FitPart(std::string_view name) {
  for (const Part& part : kParts) {
    if (part.name == name) FitIfChosen(part);
  }
}

}  // namespace refboard
