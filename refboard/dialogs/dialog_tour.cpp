#include <array>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/hii.h"
#include "refboard/dialogs/dialogs.h"

namespace refboard {
namespace {

// The labels of a box's choices are strings of the engine's own package.
constexpr EFI_STRING_ID kYesNoCancel[] = {58, 59, 57};
constexpr uint32_t kRedBox = 5;

class Tour {
 public:
  Tour() {
    const struct {
      EFI_HII_PACKAGE_LIST_HEADER list{Guid("A7C25E90-4B13-4D68-9F2E-6381D0B5C47A"), 24};
      EFI_HII_PACKAGE_HEADER end{4, EFI_HII_PACKAGE_END};
    } empty;
    const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    database->NewPackageList(database, &empty.list, nullptr, &package_);
    AddString(u"English");
  }

  void AskYesOrNo() {
    uint8_t choice = kChoiceNotShown;
    const EFI_STATUS status = engine_.ShowMessageBox(u"Question", u"Shall the tour go on?", kBoxYesNo, &choice);
    DebugPrint("dialogs: message box %r, choice %d\n", status, choice);
  }

  void Warn() {
    uint8_t choice = kChoiceNotShown;
    const EFI_STATUS status =
        engine_.ShowMessageBoxEx(u"Warning", u"The processor fan has stopped. Start anyway?", nullptr, kRedBox,
                                 kBoxChoices, kYesNoCancel, std::size(kYesNoCancel), nullptr, 0, &choice, nullptr);
    DebugPrint("dialogs: extended box %r, choice %d\n", status, choice);
  }

  void ShowProgress() {
    constexpr size_t kStep = 10, kPause = 70;
    void* box = nullptr;
    DialogKey key;
    engine_.ShowProgressBoxEx(kProgressOpen, u"Progress", u"Checking the memory of this computer", u"Press a key", 0,
                              &box, nullptr);
    for (size_t percent = 0; key == DialogKey(); percent = std::min(percent + kStep, kPause)) {
      if (EFI_ERROR(engine_.ShowProgressBoxEx(kProgressUpdate, nullptr, nullptr, nullptr, percent, &box, &key))) break;
    }
    engine_.ShowProgressBoxEx(kProgressClose, nullptr, nullptr, nullptr, 0, &box, nullptr);
    DebugPrint("dialogs: progress box, key %c\n", key.UnicodeChar);
  }

  void Inform() {
    EFI_EVENT timer = nullptr;
    DebugPrint("dialogs: information box %r\n",
               engine_.ShowInfoBox(u"Information", u"This box does not wait.", 3, &timer));
  }

  void OfferMenu() {
    std::array<PopupMenuItem, 40> items;
    for (size_t i = 0; i < items.size(); ++i) items[i].Text = AddString(Format(u"Entry %d", i));
    items[1].Text = PopupMenuItem::kSeparator;
    items[2].State = PopupItemState::Greyed;
    items[30].HotKey.UnicodeChar = u'h';
    uint16_t index = 0;
    const EFI_STATUS status = engine_.ShowPopupMenu(package_, AddString(u"Menu"), AddString(u"H chooses entry 30"),
                                                    items.data(), items.size(), &index);
    DebugPrint("dialogs: menu %r, entry %d\n", status, index);
  }

  void AskForTexts() {
    char16_t number[7] = u"1", word[13] = u"";
    InputBoxField fields[] = {{AddString(u"Number"), 6, InputFieldType::Digits, false, number},
                              {AddString(u"Masked word"), 12, InputFieldType::Any, true, word}};
    const EFI_STATUS status = engine_.ShowInputBox(package_, AddString(u"Input"), fields, std::size(fields), nullptr);
    DebugPrint("dialogs: input box %r, texts '%s' '%s'\n", status, number, word);
  }

 private:
  EFI_STRING_ID AddString(const std::u16string& text) {
    const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
    EFI_STRING_ID id = 0;
    strings->NewString(strings, package_, &id, "en-US", u"English", text.c_str(), nullptr);
    return id;
  }

  const ENGINE_SERVICE_PROTOCOL& engine_ = *LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  EFI_HII_HANDLE package_ = nullptr;
};

void RunTour(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  Tour tour;
  // Twice, because the second box looks like what the console was last sent.
  tour.AskYesOrNo();
  tour.AskYesOrNo();
  tour.Warn();
  tour.ShowProgress();
  tour.OfferMenu();
  tour.OfferMenu();
  tour.AskForTexts();
  tour.Inform();
}

}  // namespace

void InstallDialogTour() {
  EFI_EVENT event = nullptr;
  gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RunTour, nullptr, &kReadyToBootEventGroup, &event);
}

}  // namespace refboard
