// What the engine needs of the text-mode interface. The text/ layer defines all of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/uefi/dialog_records.h"
#include "platform/uefi/types.h"

// The text screen. Drawing changes a buffer only: whoever draws marks the rows dirty and then flushes them.

inline constexpr size_t kMaxScreenColumns = 100;
inline constexpr size_t kMaxScreenRows = 31;
inline constexpr size_t kFallbackScreenColumns = 80;
inline constexpr size_t kFallbackScreenRows = 24;

inline constexpr uint8_t kKeepAttribute = 0x00;
inline constexpr uint8_t kLightGreyOnBlack = 0x07;
inline constexpr uint8_t kWhiteOnBlack = 0x0F;

// Changed through SetTextScreenSize, which keeps them within the buffer.
extern size_t gScreenColumns;
extern size_t gScreenRows;
void SetTextScreenSize(size_t columns, size_t rows);

EFI_STATUS InitScreenBuffers();
void FreeScreenBuffers();
// Blanks the buffer; neither the console nor the dirty rows change.
void ClearScreenBuffer();
// Blanks the buffer and the console, and marks every row dirty.
void ClearTextScreen();
// Hides the cursor and clears the console in one attribute. Use it in place of ConOut's ClearScreen, so that the next
// flush knows what the console shows.
void ClearConsole(uint8_t attribute);
void ClearGraphicsScreen();
// Selects the console mode of the screen's size, or falls back to mode 0 and 80 x 24.
EFI_STATUS SetTextModeForScreen();
// The same, and sets the margins of the text setup pages to match.
void ApplyScreenLayout();

// The text may hold colour sequences, and runs on into the next row.
void DrawString(size_t column, size_t row, std::u16string_view text, uint8_t attribute);
void DrawChar(char16_t character, size_t cell);
void DrawBoxFrame(size_t column, size_t row, size_t width, size_t height);

// Both rows are included.
void MarkScreenRowsDirty(size_t top, size_t bottom);
void MarkScreenDirty();
void FlushScreenLines();

// A copy of the screen, or null when memory is short. RestoreTextScreen shows it again and frees it;
// RestoreScreenBuffer does the same without showing anything.
struct TextScreenBuffer;
TextScreenBuffer* SaveTextScreen();
void RestoreTextScreen(TextScreenBuffer* saved);
bool RestoreScreenBuffer(TextScreenBuffer* saved);

// The power-on screen in text, and the area of it into which drivers write their messages.

struct PostMessageArea {
  size_t left = 0;
  size_t top = 0;
  size_t row = 0;
  size_t column = 0;
  size_t bottom = kMaxScreenRows;    // the last row
  size_t right = kMaxScreenColumns;  // one past the last column
  bool active = false;               // until then messages only collect in the buffer
};
extern PostMessageArea gPostMessageArea;
extern uint8_t gPostTextAttribute;

// With `whole_line` the next message starts on a new row; without, right after this one.
EFI_STATUS WritePostMessage(std::u16string_view text, bool whole_line);
// Shrinks the screen to a smaller console, messages so far included; without quiet boot, switches a larger one down.
void FitTextScreenToConsole();
void InitTextPostScreen();
void StartPostKeyTimer();

// Rewrites the setup title and the version line in every language.
void UpdateVersionStrings();

// Dialogs. `type` is a MessageBoxType.

// Returns the button chosen, or kChoiceNotShown.
uint8_t ShowTemplateMessageBox(const MessageTemplate& message, uint8_t type);

// A box with one of the engine's strings and no buttons, which stays while the caller goes on.
void ShowTextNotice(EFI_STRING_ID message);
void CloseTextNotice();

// The text implementations of the service protocol's members; they check what other drivers pass.
EFI_STATUS ShowTextMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* choice);
EFI_STATUS ShowTextMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* footer, uint32_t kind,
                                uint8_t type, const EFI_STRING_ID* choices, uint16_t choice_count,
                                const DialogKey* keys, uint16_t key_count, uint8_t* choice, DialogKey* pressed);
EFI_STATUS ShowTextProgressBoxEx(uint8_t operation, const char16_t* title, const char16_t* message,
                                 const char16_t* footer, uint64_t percentage, void** box, DialogKey* pressed);
EFI_STATUS ShowTextInfoBox(const char16_t* title, const char16_t* message, uint64_t seconds, EFI_EVENT* timer);
EFI_STATUS ShowTextPopupMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, PopupMenuItem* items,
                             uint16_t count, uint16_t* index);
EFI_STATUS ShowTextInputBox(EFI_HII_HANDLE package, EFI_STRING_ID title, InputBoxField* fields, uint16_t count,
                            InputBoxValidator validator);

// The password box. The override protocol takes the place of the last three when it is installed.

enum class AccessLevel : uint32_t;
enum class PasswordPromptMode : uint32_t { PowerOn = 0, Setup = 1 };

// Counts `tries` down; a success is also recorded with SetSystemAccess.
AccessLevel PromptSetupPassword(PasswordPromptMode mode, uint64_t* tries);
// Gives the position of the input field.
void DrawPasswordBox(EFI_STRING_ID title, size_t width, size_t* column, size_t* row);
// `text` has room for `max_length` + 1 characters. Esc empties it and gives EFI_ABORTED.
EFI_STATUS ReadPasswordText(char16_t* text, size_t max_length, size_t column, size_t row, void* reserved = nullptr);
void ShowPasswordMessage(size_t width, EFI_STRING_ID message, size_t column, size_t row, bool wait_for_enter);

// The text setup application, as far as the engine and the dialogs look into it.

class TextActionReader;
struct TextControl;
enum class ControlType : uint16_t;

struct TextSetupSession {
  virtual ~TextSetupSession() = default;

  virtual TextActionReader& Reader() = 0;
  // Whether a control of the current page is in the middle of an edit.
  virtual bool HasPendingEdit() const = 0;
  // Takes the edit-in-progress mark off the focused control of the current page.
  virtual void CancelPendingEdit() = 0;
  // Builds a page's objects again after its record has changed.
  virtual void RebuildPage(uint32_t page) = 0;
  // A driver's callback may rebuild the current page; this finds a question's control in it again, or gives null.
  virtual TextControl* FindPageControl(ControlType type, EFI_HII_HANDLE package, uint16_t question) = 0;

  uint32_t current_page = 0;
  bool redraw = true;
  bool special_control_ran = false;
  bool exit = false;
};

// Null unless the text setup runs.
inline TextSetupSession* gTextApplication = nullptr;

// Deletes the application, or only takes its request to exit back.
inline void EndTextApplication(bool destroy) {
  if (destroy) delete std::exchange(gTextApplication, nullptr);
  if (gTextApplication) gTextApplication->exit = false;
}
