// The message, progress and information boxes that other drivers ask for.
#include <algorithm>
#include <span>

#include "engine/hii/hii_strings.h"
#include "engine/timer_event.h"
#include "resources/strings.h"
#include "text/dialogs/message_box.h"
#include "text/objects/action_reader.h"

namespace {

constexpr size_t kMostChoices = 4;

// A box reads its texts from the engine's package. Each kind of dialog keeps one pair of string ids for all its calls.
MessageTemplate gMessageBoxTexts;
MessageTemplate gMessageBoxExTexts;
MessageTemplate gInfoBoxTexts;
MessageTemplate gProgressTexts{.Title = Str::ProgressTitle, .Message = Str::ProgressMessage};

std::vector<std::unique_ptr<TextMessageBox>> gProgressBoxes;
std::unique_ptr<TextMessageBox> gInfoBox;
EFI_EVENT gInfoBoxTimer;
std::unique_ptr<TextMessageBox> gNotice;

// Returns the id to show, which is 0 without a text.
EFI_STRING_ID StoreText(EFI_STRING_ID& id, const char16_t* text) {
  const EFI_STRING_ID stored = text ? HiiSetStringAllLanguages(kOwnHiiHandle, id, text) : kInvalidStringId;
  if (stored == kInvalidStringId) return 0;
  return id = stored;
}

MessageTemplate StoreTexts(MessageTemplate& ids, const char16_t* title, const char16_t* message) {
  return {.Title = StoreText(ids.Title, title), .Message = StoreText(ids.Message, message ? message : u"")};
}

DialogKey AsDialogKey(const KEY_RECORD& key) { return {key.ScanCode, key.UnicodeChar, key.ShiftState}; }

bool IsListed(const KEY_RECORD& key, std::span<const DialogKey> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const DialogKey& listed) {
    return KeyMatches(key, listed.ScanCode, listed.UnicodeChar, listed.ShiftState);
  });
}

// A listed key closes the box without a choice, and so does any key when it has no buttons.
void RunMessageBoxEx(TextMessageBox& box, std::span<const DialogKey> keys, uint8_t* choice, DialogKey* pressed) {
  std::optional<uint8_t> result;
  box.SetCallback(&result, MessageBoxResultCallback);
  for (DialogReader reader; !result;) {
    box.Draw();
    if (!reader->NextAction()) continue;
    box.HandleAction(*reader);
    if (!reader->IsKey()) continue;
    const bool listed = IsListed(reader->action.key, keys);
    if (listed && pressed) *pressed = AsDialogKey(reader->action.key);
    if (listed || box.type == kBoxNoButtons) return;
  }
  if (choice) *choice = *result;
}

EFI_STATUS OpenProgressBox(const char16_t* title, const char16_t* message, const char16_t* footer, void*& handle) {
  auto box = std::make_unique<TextMessageBox>();
  if (footer) box->footer = footer;
  const EFI_STATUS status = box->Open(StoreTexts(gProgressTexts, title, message), kBoxProgress);
  if (EFI_ERROR(status)) return status;
  box->Draw();
  handle = gProgressBoxes.emplace_back(std::move(box)).get();
  return EFI_SUCCESS;
}

void UpdateProgress(TextMessageBox& box, const char16_t* message, uint64_t percentage, DialogKey* pressed) {
  box.percentage = percentage;
  StoreText(gProgressTexts.Message, message);
  box.Draw();
  TextActionReader reader;
  if (reader.NextAction() && reader.IsKey() && pressed) *pressed = AsDialogKey(reader.action.key);
}

void CloseTextInfoBox(EFI_EVENT, void*) {
  CloseTimerEvent(&gInfoBoxTimer);
  gInfoBox.reset();
}

// A message that could not be stored would leave an empty box that looks shown.
EFI_STATUS ShowWithoutButtons(std::unique_ptr<TextMessageBox>& box, const MessageTemplate& texts) {
  box = std::make_unique<TextMessageBox>();
  if (texts.Message != 0 && !EFI_ERROR(box->Open(texts, kBoxNoButtons))) return box->Draw();
  box.reset();
  return EFI_OUT_OF_RESOURCES;
}

}  // namespace

EFI_STATUS ShowTextMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* choice) {
  if ((type & kBoxButtonMask) == kBoxChoices) return EFI_INVALID_PARAMETER;
  const uint8_t answer = ShowTemplateMessageBox(StoreTexts(gMessageBoxTexts, title, message), type);
  if (choice) *choice = answer;
  return EFI_SUCCESS;
}

EFI_STATUS ShowTextMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* footer, uint32_t kind,
                                uint8_t type, const EFI_STRING_ID* choices, uint16_t choice_count,
                                const DialogKey* keys, uint16_t key_count, uint8_t* choice, DialogKey* pressed) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (!title || !message || (choice_count && !choices) || (key_count && !keys)) return EFI_INVALID_PARAMETER;
  if ((type & kBoxButtonMask) == kBoxChoices && choice_count > kMostChoices) return EFI_UNSUPPORTED;

  TextMessageBox box;
  box.kind = kind & ~kBoxKindClearScreen;
  if (footer) box.footer = footer;
  box.choices.assign(choices, choices + std::min<size_t>(choice_count, kMostChoices));
  const EFI_STATUS status = box.Open(StoreTexts(gMessageBoxExTexts, title, message), type);
  if (EFI_ERROR(status)) return status;
  if (kind & kBoxKindClearScreen) ClearTextScreen();
  RunMessageBoxEx(box, {keys, key_count}, choice, pressed);
  return EFI_SUCCESS;
}

EFI_STATUS ShowTextProgressBoxEx(uint8_t operation, const char16_t* title, const char16_t* message,
                                 const char16_t* footer, uint64_t percentage, void** box, DialogKey* pressed) {
  if (operation < kProgressOpen || operation > kProgressClose) return EFI_SUCCESS;
  if (!box) return EFI_UNSUPPORTED;
  if (operation == kProgressOpen) return OpenProgressBox(title, message, footer, *box);

  const auto open =
      std::find_if(gProgressBoxes.begin(), gProgressBoxes.end(), [&](auto& each) { return each.get() == *box; });
  if (open == gProgressBoxes.end()) return EFI_UNSUPPORTED;
  if (operation == kProgressUpdate) {
    UpdateProgress(**open, message, percentage, pressed);
  } else {
    gProgressBoxes.erase(open);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ShowTextInfoBox(const char16_t* title, const char16_t* message, uint64_t seconds, EFI_EVENT* timer) {
  CloseTextInfoBox(gInfoBoxTimer, nullptr);
  EFI_STATUS status = ShowWithoutButtons(gInfoBox, StoreTexts(gInfoBoxTexts, title, message));
  if (EFI_ERROR(status) || seconds == 0) return status;
  status = CreateTimerEvent(&gInfoBoxTimer, CloseTextInfoBox, nullptr, TimerRelative, seconds * kTimerSecond);
  if (timer) *timer = gInfoBoxTimer;
  return status;
}

void ShowTextNotice(EFI_STRING_ID message) { ShowWithoutButtons(gNotice, {.Message = message}); }

void CloseTextNotice() { gNotice.reset(); }
