// Makes the internet update's connections without a screen. QEMU hands it the attempts, one to a line:
//
//   dhcp
//   pppoe <account> <password>
//   fixed <address> <mask> <gateway> <dns>
//   online
//
// Each begins with a key press, and goes as far as the copy on the stick.
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/console.h"
#include "refboard/console/console.h"
#include "refboard/network/pppoe_carrier.h"
#include "refboard/qemu_config.h"
#include "resources/build_settings.h"
#include "update/connection.h"
#include "update/net/http.h"

namespace {

std::vector<std::u16string> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> parts(1);
  for (const char16_t c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

ConnectionRequest RequestFor(const std::vector<std::u16string>& words) {
  if (words[0] == u"dhcp") return {ConnectionType::Dhcp};
  if (words[0] == u"pppoe") return {ConnectionType::Pppoe, words[1], words[2]};
  ConnectionRequest request{ConnectionType::FixedIp};
  auto word = words.begin();
  for (auto* address : {&request.station, &request.subnet_mask, &request.gateway, &request.dns_server}) {
    StrToIPv4((++word)->c_str(), address->Addr);
  }
  return request;
}

void LogProgress() {
  static std::optional<uint32_t> last;
  const auto percent = DownloadPercent();
  if (percent && percent != last) DebugPrint("probe: %u %%\n", *percent);
  last = percent;
}

std::string Attempt(const std::vector<std::u16string>& words) {
  if (words[0] != u"online" && EFI_ERROR(ConnectUpdateServer(RequestFor(words)))) return LastConnectionFailure();
  const auto offer = FetchNewestUpdate(kBoardModel);
  Buffer image;
  const EFI_STATUS status = offer ? DownloadUpdate(*offer, image, LogProgress) : EFI_NOT_FOUND;
  if (!EFI_ERROR(status)) return Format("version %u, %u bytes", offer->version, image.size());
  const bool ended = HasUpdateLinkEnded();
  StopUpdateLink();
  if (ended) return "link ended";
  return offer ? "no file" : "no index";
}

}  // namespace

EFI_STATUS ProbeMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  refboard::InstallDebugLog();
  for (EFI_HANDLE handle : LocateAllHandles()) gBS->ConnectController(handle, nullptr, nullptr, true);
  refboard::InstallPppoeCarrier();

  for (const auto& line : Split(Widen(AsciiFieldText(refboard::ReadQemuFile("opt/koru/attempts"))), u'\n')) {
    DebugPrint("probe: ready\n");
    for (EFI_INPUT_KEY key; EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key));) {
      size_t index;
      gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
    }
    DebugPrint("probe: result %a\n", Attempt(Split(line, u' ')));
  }
  HaltForever();
}
