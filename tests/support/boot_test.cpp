#include "tests/support/boot_test.h"

#include "engine/boot/legacy_order.h"
#include "platform/base/strings.h"

namespace {

fake::Bytes Join(std::initializer_list<ByteSpan> fields) {
  fake::Bytes bytes;
  for (const ByteSpan field : fields) bytes.insert(bytes.end(), field.begin(), field.end());
  return bytes;
}

}  // namespace

fake::Bytes LoadOptionBytes(uint32_t attributes, std::u16string_view description, ByteSpan paths,
                            ByteSpan optional_data) {
  return Join({BytesOf(attributes), BytesOf(uint16_t(paths.size())), ElementBytes(description), BytesOf(u'\0'), paths,
               optional_data});
}

fake::DevicePath LegacyPath(uint16_t device_type) {
  return fake::DevicePath().Node(BBS_DEVICE_PATH, BBS_BBS_DP, fake::Bytes{uint8_t(device_type), 0, 0, 0, 0});
}

FakeLegacyBios::FakeLegacyBios(size_t entries) : EFI_LEGACY_BIOS_PROTOCOL{} {
  fake::Protocols& protocols = fake::Firmware().protocols;
  for (uint16_t port = 0; port < entries; ++port) {
    table.push_back({.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                     .DeviceType = BBS_HARDDISK,
                     .DeviceHandle = protocols.AddDevice(fake::DevicePath().PciRoot().Pci(0x1F, 2).Sata(port))});
  }
  GetBbsInfo = [](This self, uint16_t* channel_count, HDD_INFO** channels, uint16_t* count, BBS_TABLE** table) {
    auto& bios = *static_cast<FakeLegacyBios*>(self);
    *channel_count = bios.channels.size();
    *channels = bios.channels.data();
    *count = bios.table.size();
    *table = bios.table.data();
    return EFI_SUCCESS;
  };
  LegacyBoot = [](This self, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
    auto& bios = *static_cast<FakeLegacyBios*>(self);
    bios.boots.push_back(bios.Priorities());
    return EFI_DEVICE_ERROR;
  };
  protocols.Install<EFI_LEGACY_BIOS_PROTOCOL>(this);
}

fake::Bytes FakeLegacyBios::OrderBytes(const std::vector<std::pair<uint32_t, Words>>& groups) {
  fake::Bytes bytes;
  for (const auto& [type, entries] : groups) {
    bytes = Join({bytes, BytesOf(type), BytesOf(uint16_t(2 + 2 * entries.size())), ElementBytes(entries)});
  }
  return bytes;
}

void FakeLegacyBios::StoreOrder(const std::vector<std::pair<uint32_t, Words>>& groups) {
  fake::Firmware().variables.Set(u"LegacyDevOrder", kLegacyDevOrderGuid, OrderBytes(groups));
}

fake::Bytes FakeLegacyBios::StoredOrder() {
  return fake::Firmware().variables.Data(u"LegacyDevOrder", kLegacyDevOrderGuid);
}

Words FakeLegacyBios::Priorities() const {
  Words priorities;
  for (const BBS_TABLE& entry : table) priorities.push_back(uint16_t{entry.BootPriority});
  return priorities;
}

void BootTest::StoreOption(const std::u16string& variable, std::u16string_view description,
                           const fake::DevicePath& path, uint32_t attributes, ByteSpan optional_data) {
  machine.variables.Set(variable, kGlobalVariableGuid,
                        LoadOptionBytes(attributes, description, path.bytes(), optional_data));
}

void BootTest::AddBootOption(uint16_t number, const std::string& name, uint32_t attributes, fake::Program program) {
  const std::u16string file = u"\\" + Widen(name) + u".efi";
  disk.Write(file, machine.images.Define(name, std::move(program)));
  StoreOption(kBootOptions.VariableName(number), Widen(name), disk.path.File(file), attributes);
}

void BootTest::AddLegacyOption(uint16_t number, uint16_t device_type) {
  StoreOption(kBootOptions.VariableName(number), u"Legacy", LegacyPath(device_type));
}

void BootTest::StoreBootOrder(const Words& order) {
  machine.variables.Set(u"BootOrder", kGlobalVariableGuid, ElementBytes(order));
}

Words BootTest::StoredBootOrder() const { return machine.variables.Array<uint16_t>(u"BootOrder"); }
