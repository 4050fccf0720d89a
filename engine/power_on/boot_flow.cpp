#include "engine/power_on/boot_flow.h"

#include "engine/boot/boot_menu.h"
#include "engine/boot/launch.h"
#include "engine/engine_state.h"
#include "engine/power_on/logo.h"
#include "engine/security/passwords.h"
#include "engine/setup_data.h"
#include "engine/text_ui.h"
#include "engine/timer_event.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/variable.h"
#include "platform/pictures/bmp.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/console.h"

bool gBootFlowBlocked = false;
uint32_t gBootFlowPage = 0;
std::optional<uint16_t> gHotKeyBootOption;

namespace {

constexpr EFI_GUID kFallbackApplication = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");
constexpr EFI_GUID kBootHistoryGuid = Guid("B540A530-6978-4DA7-91CB-7207D764D262");
constexpr uint32_t kBootMenuCalled = 0x55AA55AA;
constexpr uint64_t kBootToFirmwareUi = 0x1;

// The form-set classes that the boot flows open, and their forms.
enum PageClass : uint16_t {
  kMainFormSetClass = 1,
  kRecoveryClass = 0x40,
  kFirmwareUpdateClass = 0x79,
  kStartupErrorsClass = 0xF00C,
};
constexpr uint16_t kFirstForm = 1;

// The forms of the main form set.
enum MainForm : uint16_t {
  kTopMenuForm = 10001,
  kFavouritesForm = 10003,
  kMainForm = 10004,
  kTuningForm = 10009,
  kAdvancedForm = 10010,
  kMonitorForm = 10013,
  kBootForm = 10015,
  kToolsForm = 10017,
  kExitForm = 10018,
  kServiceForm = 10019,
};

constexpr BOOT_FLOW_ENTRY PageFlow(uint32_t value, uint16_t page_class, uint16_t form, bool may_boot, bool fallback) {
  return {.Value = value,
          .Class = page_class,
          .FormId = form,
          .OpenPage = true,
          .ReturnCallbackStatus = may_boot,
          .RemovableFallback = fallback};
}

BOOT_FLOW_ENTRY boot_flows[] = {
    {.Value = BOOT_FLOW_NORMAL},
    PageFlow(BOOT_FLOW_SETUP_REQUEST, kMainFormSetClass, kMainForm, /*may_boot=*/true, /*fallback=*/false),
    PageFlow(BOOT_FLOW_SETUP_REQUEST_2, kMainFormSetClass, kMainForm, true, false),
    PageFlow(BOOT_FLOW_SETUP_ONLY, kStartupErrorsClass, kFirstForm, false, true),
    PageFlow(BOOT_FLOW_OPEN_PAGE_40, kRecoveryClass, kFirstForm, true, true),
    PageFlow(BOOT_FLOW_OPEN_PAGE_79, kFirmwareUpdateClass, kFirstForm, true, true),
    PageFlow(BOOT_FLOW_ENTER_SETUP, kMainFormSetClass, kMainForm, true, true),
    {.Value = BOOT_FLOW_SHOW_IMAGE, .Callback = ShowBootFlowImage},
    {.Value = BOOT_FLOW_HOT_KEY_BOOT, .Callback = BootHotKeyOption},
    {.Value = BOOT_FLOW_BOOT_MENU, .Callback = RequestBootMenu},
    {.Value = BOOT_FLOW_OEM_KEY},  // the board's key handler supplies the callback
    {.Value = BOOT_FLOW_NO_WAIT, .ReportNoBoot = true, .Leave = true},
    {.Value = BOOT_FLOW_BOOT_ONCE, .RemovableFallback = true, .Leave = true, .Callback = RequestBootOnce},
};

struct FormReference {
  EFI_GUID form_set;
  uint16_t form;
};

// The forms that are tabs of the top menu, and those that are kept out of it.
constexpr FormReference kTopMenuForms[] = {
    {kMainFormSetGuid, kFavouritesForm}, {kMainFormSetGuid, kMainForm},    {kMainFormSetGuid, kTuningForm},
    {kMainFormSetGuid, kAdvancedForm},   {kMainFormSetGuid, kMonitorForm}, {kMainFormSetGuid, kBootForm},
    {kMainFormSetGuid, kToolsForm},      {kMainFormSetGuid, kExitForm},
};
constexpr FormReference kUnlistedForms[] = {
    {kMainFormSetGuid, kTopMenuForm},
    {kMainFormSetGuid, kServiceForm},
    {Guid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47"), 0},
};

bool IsAmong(const PAGE_INFO& page, std::span<const FormReference> forms) {
  const PAGE_ID_INFO* id = GetPageIdInfo(page);
  for (const auto& [form_set, form] : forms) {
    if (id && id->FormSet == form_set && page.FormId == form) return true;
  }
  return false;
}

BOOT_FLOW_ENTRY* SelectedBootFlow() {
  const uint32_t from_tpm = GetVariableAs<uint32_t>(u"TPMBootFlow", kTpmBootFlowGuid).value_or(BOOT_FLOW_NORMAL);
  return FindBootFlowEntry(from_tpm != BOOT_FLOW_NORMAL ? from_tpm : ReadBootFlow());
}

void ShowBootFlowMessage(const BOOT_FLOW_ENTRY& row) {
  SwitchConsoleToText();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (!console) return;
  console->Reset(console, false);
  size_t columns = 0, rows = 0;
  if (EFI_ERROR(console->QueryMode(console, console->Mode->Mode, &columns, &rows))) {
    columns = kFallbackScreenColumns;
    rows = kFallbackScreenRows;
  }
  SetTextScreenSize(columns, rows);
  ClearTextScreen();
  ShowTextNotice(row.Message);
  if (row.MessageTimeout == 0) return;
  EFI_EVENT timer = nullptr;
  CreateTimerEvent(&timer, CloseBootFlowMessageBox, nullptr, TimerRelative, row.MessageTimeout * kTimerSecond);
}

}  // namespace

uint32_t ReadBootFlow() { return GetVariableAs<uint32_t>(u"BootFlow", kBootFlowGuid).value_or(BOOT_FLOW_NORMAL); }

EFI_STATUS WriteBootFlow(uint32_t value) {
  return SetVariableData(u"BootFlow", kBootFlowGuid, kVariableBoot, BytesOf(value));
}

BOOT_FLOW_ENTRY* FindBootFlowEntry(uint32_t value) {
  for (BOOT_FLOW_ENTRY& row : boot_flows) {
    if (row.Value == value) return &row;
  }
  return nullptr;
}

void FindBootFlowPage(const BOOT_FLOW_ENTRY* row) {
  for (uint32_t index = 0; index < GetPageCount(); ++index) {
    const PAGE_INFO& page = *GetPageInfo(index);
    const PAGE_ID_INFO* id = GetPageIdInfo(page);
    if (!id || id->Class != row->Class || id->Subclass != row->Subclass || page.FormId != row->FormId) continue;
    gEnterSetupRequested = true;
    gBootFlowPage = index;
    return;
  }
}

EFI_STATUS RunBootFlow() {
  BOOT_FLOW_ENTRY* row = SelectedBootFlow();
  if (!row) return EFI_SUCCESS;

  const EFI_STATUS status = row->Callback ? row->Callback(row) : EFI_SUCCESS;
  if (row->Message) ShowBootFlowMessage(*row);
  if (row->OpenPage && row->Class) FindBootFlowPage(row);
  if (!row->Leave) return row->ReturnCallbackStatus ? status : EFI_UNSUPPORTED;
  gEnterSetupRequested = false;
  return EFI_NOT_STARTED;
}

EFI_STATUS RunBootFlowAfterBoot() {
  const BOOT_FLOW_ENTRY* row = SelectedBootFlow();
  if (!row) return EFI_SUCCESS;
  if (row->Class) {
    FindBootFlowPage(row);
    return EFI_NOT_STARTED;
  }
  if (row->RemovableFallback) {
    BootFileOnAnyFileSystem(kRemovableMediaFile);
    SignalProtocolEvent(kEventBeforeFallbackBoot);
    BootFvFileByGuid(kFallbackApplication);
  }
  return row->ReportNoBoot ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

void CloseBootFlowMessageBox(EFI_EVENT event, void*) {
  CloseTextNotice();
  gBS->CloseEvent(event);
}

EFI_STATUS RequestBootMenu(BOOT_FLOW_ENTRY*) {
  const InstalledPasswords installed = GetPasswordsInstalled();
  if (installed.user && (!installed.administrator || gAccessLevel == AccessLevel::User)) return EFI_SUCCESS;
  gPostState = POST_STATE_BOOT_MENU;
  gEnterSetupRequested = true;
  return EFI_SUCCESS;
}

EFI_STATUS BootHotKeyOption(BOOT_FLOW_ENTRY*) {
  return gHotKeyBootOption ? BootOptionByNumber(*gHotKeyBootOption) : EFI_NOT_FOUND;
}

EFI_STATUS RequestBootOnce(BOOT_FLOW_ENTRY*) {
  gPendingBootFlow = BOOT_FLOW_BOOT_ONCE;
  return EFI_SUCCESS;
}

EFI_STATUS ShowBootFlowImage(BOOT_FLOW_ENTRY*) {
  const auto* provider = LocateProtocol<BOOT_FLOW_IMAGE_PROTOCOL>();
  if (!provider) return EFI_NOT_FOUND;
  size_t x = 0, y = 0;
  const uint8_t* file = nullptr;
  // The provider gives no size, so the file's own header has to be believed.
  if (!EFI_ERROR(provider->GetImage(&x, &y, &file)) && file && IsBmp({file, sizeof(BMP_HEADER::Signature)})) {
    BltImage picture;
    ConvertBmpToBlt({file, reinterpret_cast<const BMP_HEADER*>(file)->FileSize}, &picture);
    DrawBltImage(picture.pixels(), Placement::Exact, picture.width(), picture.height(), x, y, picture.width());
  }
  return provider->ImageShown();
}

EFI_STATUS SetOsIndicationsBootFlow() {
  // The platform may have published this itself and locked it; the request counts all the same.
  SetVariableData(u"OsIndicationsSupported", kGlobalVariableGuid, kVariableRuntime, BytesOf(kBootToFirmwareUi));

  uint32_t attributes = 0;
  Buffer indications = GetVariableData(u"OsIndications", kGlobalVariableGuid, &attributes);
  // A request that is there but cannot be read for want of memory waits for the next start.
  if (!indications && VariableExists(u"OsIndications", kGlobalVariableGuid)) return EFI_OUT_OF_RESOURCES;
  if (indications.empty()) {
    return SetVariableData(u"OsIndications", kGlobalVariableGuid, kVariableStoredRuntime, BytesOf(uint64_t{0}));
  }
  if (!(indications[0] & kBootToFirmwareUi)) return EFI_SUCCESS;
  WriteBootFlow(BOOT_FLOW_ENTER_SETUP);
  indications[0] &= ~kBootToFirmwareUi;
  return SetVariableData(u"OsIndications", kGlobalVariableGuid, attributes, indications);
}

void ResetPostMessageArea() {
  gPostMessageArea = {.bottom = kFallbackScreenRows, .right = kFallbackScreenColumns};
  SetOsIndicationsBootFlow();
}

void ApplyBootFlowAtSetupEntry() {
  for (const auto& page : gPages) {
    if (IsAmong(*page, kTopMenuForms)) page->ParentPageIndex = 0;
    if (IsAmong(*page, kUnlistedForms)) page->Flags = (page->Flags & ~kPageDynamic) | kPageUnlisted;
  }
}

void MarkBootMenuCalled() {
  SetVariableData(u"BbsPopupCalled", kBootHistoryGuid, kVariableBoot, BytesOf(kBootMenuCalled));
  BootChosenThenOthers();
}

void DeleteLastBootVariable() { DeleteVariable(u"LastBoot", kBootHistoryGuid); }
