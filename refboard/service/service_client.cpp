#include "refboard/service/service_client.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/setup_service.h"
#include "refboard/forms/client_forms.h"
#include "refboard/forms/forms_driver.h"

namespace refboard {
namespace {

using namespace client_forms;

constexpr char16_t kTitle[] = u"Service Client";

const ENGINE_SERVICE_PROTOCOL& Engine() { return *LocateProtocol<ENGINE_SERVICE_PROTOCOL>(); }
const KORU_SETUP_SERVICE_PROTOCOL& Service() { return *LocateProtocol<KORU_SETUP_SERVICE_PROTOCOL>(); }

MutableByteSpan CachedVariable(const char16_t* name) {
  void* buffer = nullptr;
  size_t size = 0;
  Service().GetVariableBuffer(name, &kSetupVariableGuid, &buffer, &size);
  return {static_cast<uint8_t*>(buffer), size};
}

void AskThroughEngine() {
  uint8_t choice = kChoiceNotShown;
  Engine().ShowMessageBox(kTitle, u"Shall the test go on?", kBoxYesNo, &choice);
  DebugPrint("client: message box %d\n", choice);
}

// The second half is reported as from a timer.
void ReportProgress() {
  constexpr size_t kStepMicroseconds = 200'000;
  constexpr char16_t kWork[] = u"Counting to one hundred.";
  void* box = nullptr;
  Engine().ShowProgressBoxEx(kProgressOpen, kTitle, kWork, nullptr, 0, &box, nullptr);
  for (size_t percent = 10; percent <= 100; percent += 10) {
    gBS->Stall(kStepMicroseconds);
    const ScopedTpl priority(percent > 50 ? TPL_NOTIFY : CurrentTpl());
    Engine().ShowProgressBoxEx(kProgressUpdate, kTitle, kWork, nullptr, percent, &box, nullptr);
  }
  DebugPrint("client: progress %r\n",
             Engine().ShowProgressBoxEx(kProgressClose, nullptr, nullptr, nullptr, 0, &box, nullptr));
}

std::optional<uint32_t> FindInVariableList(const uint8_t* list, std::u16string_view name) {
  const auto* words = reinterpret_cast<const uint32_t*>(list);
  for (uint32_t id = 0; id < words[0]; ++id) {
    if (name == reinterpret_cast<const char16_t*>(list + words[1 + id] + sizeof(EFI_GUID))) return id;
  }
  return std::nullopt;
}

void RaiseTimeout() {
  SETUP_TABLES tables = {};
  if (EFI_ERROR(Service().GetSetupTables(&tables))) return;
  const std::optional<uint32_t> id = FindInVariableList(tables.VariableList, u"Timeout");
  size_t size = 0;
  const PoolPtr<uint16_t> stored(id ? static_cast<uint16_t*>(Service().ReadVariable(*id, &size)) : nullptr);
  if (size != sizeof(uint16_t)) return;
  ++*stored;
  const EFI_STATUS status = Service().WriteVariable(*id, stored.get(), size);
  const SETUP_TABLES::Value& value = tables.CurrentValues[*id];
  DebugPrint("client: timeout written %r, in the tables %d, by name %d, reserved %r\n", status,
             ReadAt<uint16_t>({value.Buffer, value.Size}, 0).value_or(0),
             ReadAt<uint16_t>(CachedVariable(u"Timeout"), 0).value_or(0), Service().Reserved());
}

struct Profile {
  static constexpr uint32_t kSignature = 0x464F5250;

  uint32_t signature;
  BOARD_SETUP settings;
};

int64_t ExchangeProfile(ProfileOperation operation, uint64_t* size, void** buffer) {
  const MutableByteSpan settings = CachedVariable(kSetupVariableName);
  if (settings.size() != sizeof(BOARD_SETUP)) return kProfileOfOtherPlatform;
  if (operation == kProfileSave) {
    Buffer block = Buffer::CopyOf(BytesOf(Profile{Profile::kSignature, *ReadAt<BOARD_SETUP>(settings, 0)}));
    *size = block.size();
    *buffer = block.Release();
    return *buffer ? kProfileAccepted : kProfileDamaged;
  }
  const auto profile = ReadAt<Profile>({static_cast<const uint8_t*>(*buffer), *size}, 0);
  if (!profile || profile->signature != Profile::kSignature) return kProfileDamaged;
  std::ranges::copy(BytesOf(profile->settings), settings.begin());
  return kProfileAccepted;
}

class ServiceClient final : public FormsDriver {
 public:
  ServiceClient() : FormsDriver(Forms()) {}

 private:
  EFI_STATUS OnCallback(const FormCallback& call) override {
    if (call.action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
    switch (call.question) {
      case Question::MessageBox:
        AskThroughEngine();
        break;
      case Question::PopupMenu:
        OfferMenu();
        break;
      case Question::Progress:
        ReportProgress();
        break;
      case Question::MessageById:
        AskThroughService();
        break;
      case Question::TextInput:
        AskForName();
        break;
      case Question::Variables:
        RaiseTimeout();
        break;
      case Question::Defaults:
        DebugPrint("client: defaults %r\n", Service().LoadOptimizedDefaults());
        break;
      case Question::Profiles:
        DebugPrint("client: profiles %r\n", Service().LaunchProfileDialog(ExchangeProfile));
        break;
      case Question::Note:
        DebugPrint("client: commit flags %d\n", Service().GetEditCommitFlags());
        break;
    }
    return EFI_SUCCESS;
  }

  void OfferMenu() const {
    PopupMenuItem items[] = {{.Text = String::Slow},
                             {.Text = String::Secret, .State = PopupItemState::HiddenChoice},
                             {.Text = String::Fast}};
    uint16_t index = 0;
    const EFI_STATUS status =
        Engine().ShowPopupMenu(Package(), String::MenuTitle, String::MenuHelp, items, std::size(items), &index);
    DebugPrint("client: popup menu %r %d\n", status, index);
  }

  void AskThroughService() const {
    const MessageTemplate question = {
        .Title = String::Title, .Package = reinterpret_cast<uintptr_t>(Package()), .Message = String::GoOn};
    DebugPrint("client: message by id %d\n", Service().ShowMessageById(&question, kBoxOkCancel));
  }

  void AskForName() {
    Service().ShowTextInput(Package(), String::Title, String::NamePrompt, name_, std::size(name_) - 1);
    DebugPrint("client: text input \"%s\"\n", name_);
  }

  char16_t name_[11] = u"Quiet";
};

ServiceClient& Client() {
  static ServiceClient client;
  return client;
}

}  // namespace

void InstallServiceClient() {
  if (Client().Package()) return;
  const CompiledStore& store = Forms().Stores.front();
  if (!GetVariableData(store.Name, store.Guid)) Client().Store(store.Name, store.FactoryValue);
  Client().Publish();
  WatchProtocol(KORU_SETUP_SERVICE_PROTOCOL::kReadyEvent,
                [](EFI_EVENT, void*) { DebugPrint("client: service ready\n"); });
}

void SendClientForm() {
  InstallServiceClient();
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  for (int round = 0; browser && round < 2; ++round) {
    EFI_HII_HANDLE package = Client().Package();
    DebugPrint("client: form sent %r\n", browser->SendForm(browser, &package, 1, nullptr, 0, nullptr, nullptr));
  }
}

}  // namespace refboard
