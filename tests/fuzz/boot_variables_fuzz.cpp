// The variables that an operating system can write, from discovery to the attempt to boot them. The input is their
// contents in the order below, each after a byte that gives its length.
#include "engine/boot/boot_menu.h"
#include "engine/boot/launch.h"
#include "engine/boot/legacy_order.h"
#include "engine/boot/names.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/byte_reader.h"
#include "tests/support/boot_test.h"

namespace {

constexpr std::pair<const char16_t*, EFI_GUID> kVariables[] = {
    {u"Boot0001", kGlobalVariableGuid}, {u"Boot0002", kGlobalVariableGuid},       {u"BootOrder", kGlobalVariableGuid},
    {u"Key0001", kGlobalVariableGuid},  {u"LegacyDevOrder", kLegacyDevOrderGuid}, {u"DisabledDevs", kBootManagerGuid},
};

struct Rig : EngineRig {
  Rig() {
    machine.graphics.SetModes({{64, 48}});
    machine.AddUsbStick();
    StartBoard();
  }

  // The fake's records would grow for as long as the fuzzer runs.
  void Forget() {
    bios.boots.clear();
    machine.variables.writes.clear();
    machine.protocols.history.clear();
    machine.images.requested.clear();
    machine.graphics.blits.clear();
    machine.status_codes.reported.clear();
    machine.status_codes.log.clear();
  }

  FakeLegacyBios bios{4};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  ByteReader input({data, size});
  for (const auto& [name, vendor] : kVariables) {
    rig.machine.variables.Set(name, vendor, input.Bytes(input.U8().value_or(0)).value_or(ByteSpan()));
  }

  DiscoverBootOptions();
  CacheBuild();
  LabelDriveBootOptions();
  for (const BOOT_OPTION& option : gBootOptions) {
    GetBootOptionName(option);
    DevicePathToText(option.Path());
    BootOptionByNumber(option.Number, kBootOptions.ReadStoredOrder());
  }
  for (size_t entry = 0; entry <= GetBootMenuEntryCount(); ++entry) {
    IsBootMenuEntryDisabled(entry, EntryOrder::CachedBootOrder, JudgedBy::Cache);
    IsBootMenuEntryDisabled(entry);
  }
  LaunchBootMenuEntry(1);
  SelectLegacyBootOption(0);
  Buffer order;
  SetLegacyOrderEntry(gBootOrderMarker, 8, &order);
  RebuildLegacyDevOrderCopy(&order, input.Rest());
  rig.Forget();
  return 0;
}
