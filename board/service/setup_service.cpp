/*
 * Publishes the setup engine's variables, dialogs and defaults as a protocol, and lets the board's
 * own code reach cached variables through that same protocol. The functions gathered in kService
 * check their arguments and pass the work on to the engine; those that need cached variables fail
 * or return nothing while the cache is empty. InstallSetupServiceProtocol has to run before
 * GetVariableBuffer can find anything.
 */
#include "board/service/setup_service.h"

#include <vector>

#include "app/dialogs/message_box.h"
#include "app/dialogs/text_input_dialog.h"
#include "app/features.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/save.h"
#include "engine/setup_data.h"
#include "gui/controls/edit_box.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/uefi/engine_service.h"
#include "update/profiles/profile_dialog.h"

namespace {

const KORU_SETUP_SERVICE_PROTOCOL* gSetupService = nullptr;
// GetSetupTables hands out a pointer into this list, so it has to outlive the call. It is replaced
// only when the contents differ; after that, pointers from earlier calls are no longer valid.
std::vector<uint8_t> gExportedVariables;

bool HasCache() { return !gCurrentCache.empty(); }

EFI_STATUS GetSetupTables(SETUP_TABLES* tables) {
  if (!tables) return EFI_INVALID_PARAMETER;
  if (!HasCache()) return EFI_NOT_READY;
  // An earlier caller may still be holding the list.
  if (auto list = ExportVariableList(); list != gExportedVariables) gExportedVariables = std::move(list);
  *tables = {reinterpret_cast<SETUP_TABLES::Value*>(gCurrentCache.data()), gExportedVariables.data()};
  return EFI_SUCCESS;
}

EFI_STATUS WriteVariable(uint32_t variable_id, const void* data, size_t size) {
  if (!data) return EFI_INVALID_PARAMETER;
  return HasCache() ? NvramWriteVariable(variable_id, {static_cast<const uint8_t*>(data), size}) : EFI_NOT_READY;
}

void* ReadVariable(uint32_t variable_id, size_t* size) {
  Buffer value = HasCache() ? NvramReadVariable(variable_id) : Buffer();
  // The size is taken before Release gives the block away. From then on the block belongs to the
  // caller.
  if (size) *size = value.size();
  return value.Release();
}

// A missing engine, a null record and a failed message box all give kChoiceNotShown, so the caller
// cannot tell them apart.
uint8_t ShowMessageById(const MessageTemplate* record, uint8_t type) {
  const auto* engine = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  if (!engine || !record) return kChoiceNotShown;
  const std::u16string title = HiiText(record->Handle(), record->Title);
  const std::u16string message = HiiText(record->Handle(), record->Message);
  uint8_t choice = kChoiceNotShown;
  return EFI_ERROR(engine->ShowMessageBox(title.c_str(), message.c_str(), type, &choice)) ? kChoiceNotShown : choice;
}

EFI_STATUS FindVariableBuffer(const char16_t* name, const EFI_GUID* vendor, void** buffer, size_t* size) {
  if (!name || !vendor || !buffer) return EFI_INVALID_PARAMETER;
  const std::optional<uint32_t> id = FindVariableId(name, *vendor);
  // The variable's id is also its index in the cache. With an empty cache no id is in range, and
  // the answer is "not found" rather than "not ready".
  if (!id || *id >= gCurrentCache.size()) return EFI_NOT_FOUND;
  *buffer = gCurrentCache[*id].data();
  if (size) *size = gCurrentCache[*id].size();
  return EFI_SUCCESS;
}

uint64_t GetEditCommitFlags() { return gEditCommitFlags; }

EFI_STATUS DoNothing() { return EFI_SUCCESS; }

void* ShowTextInput(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* text,
                    size_t max_length) {
  ShowTextInputDialog(package, title, prompt, text, max_length);
  // Null whatever happened in the dialog, so the return value tells the caller nothing.
  return nullptr;
}

EFI_STATUS LaunchProfileDialog(ProfileCallback callback) {
  if (!callback) return EFI_INVALID_PARAMETER;
  if (!CanShowDialogs()) return EFI_NOT_READY;
  return ShowProfileFileDialog(callback);
}

EFI_STATUS LoadOptimizedDefaults() {
  if (!HasCache()) return EFI_NOT_READY;
  LoadValuesFromCache(gOptimalCache, nullptr);
  return EFI_SUCCESS;
}

// The entries are matched to the protocol's members by position, so their order must follow its
// declaration. DoNothing holds a place in that order.
constexpr KORU_SETUP_SERVICE_PROTOCOL kService = {
    GetSetupTables,     WriteVariable, ReadVariable,  ShowMessageById,     FindVariableBuffer,
    GetEditCommitFlags, DoNothing,     ShowTextInput, LaunchProfileDialog, LoadOptimizedDefaults};

}  // namespace

void InstallSetupServiceProtocol() {
  // From the second setup run on this fails, because the service is still there.
  InstallProtocol(gImageHandle, &kService);
  // Comes after the install, so that a listener can locate the service at once. It is sent on
  // later setup runs too.
  SignalProtocolEvent(KORU_SETUP_SERVICE_PROTOCOL::kReadyEvent);
}

bool LocateSetupService() {
  // A pointer once found is kept, while a failed search is repeated on the next call.
  if (!gSetupService) gSetupService = LocateProtocol<KORU_SETUP_SERVICE_PROTOCOL>();
  return gSetupService != nullptr;
}

MutableByteSpan GetVariableBuffer(const char16_t* name, const EFI_GUID& vendor) {
  void* buffer = nullptr;
  size_t size = 0;
  // Goes through the installed protocol and not straight to FindVariableBuffer, so the result is
  // empty before the install even if the cache is filled.
  if (!LocateSetupService() || EFI_ERROR(gSetupService->GetVariableBuffer(name, &vendor, &buffer, &size))) return {};
  return {static_cast<uint8_t*>(buffer), size};
}
