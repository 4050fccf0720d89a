// The records through which other drivers describe the dialogs that they ask the engine for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// A message box's type is a byte: one of the button sets, ORed with one of the justifications.
enum MessageBoxType : uint8_t {
  kBoxNoButtons = 0,
  kBoxOk = 1,
  kBoxOkCancel = 2,
  kBoxYesNo = 3,
  kBoxChoices = 4,
  kBoxProgress = 5,
  kBoxButtonMask = 0x0F,
  kBoxLeftJustified = 0x10,
  kBoxRightJustified = 0x20,
};

// What a message box answers. Esc counts as the second button.
inline constexpr uint8_t kChoiceOk = 0;
inline constexpr uint8_t kChoiceYes = 0;
inline constexpr uint8_t kChoiceCancel = 1;
inline constexpr uint8_t kChoiceNo = 1;
inline constexpr uint8_t kChoiceNotShown = 0xFF;

// The kind of an extended message box chooses its colours; this bit in it clears the screen first.
inline constexpr uint32_t kBoxKindClearScreen = 0x1000;

// The first argument of ShowProgressBoxEx.
enum ProgressBoxOperation : uint8_t { kProgressOpen = 1, kProgressUpdate = 2, kProgressClose = 3 };

// Names a message box's texts. It is laid out like an IFR statement, and stands as one in a dialog's control record.
struct MessageTemplate {
  static constexpr uint64_t kEnginePackage = ~uint64_t{0};

  uint16_t Header = 0;
  EFI_STRING_ID Title = 0;
  uint32_t Reserved = 0;
  uint64_t Package = kEnginePackage;  // an EFI_HII_HANDLE, kept as a number so that tables can be constant
  EFI_STRING_ID Message = 0;
  uint16_t Padding[3] = {};

  EFI_HII_HANDLE Handle() const { return reinterpret_cast<EFI_HII_HANDLE>(Package); }
};
static_assert(sizeof(MessageTemplate) == 24 && offsetof(MessageTemplate, Message) == 16);

// A key that closes an extended message box, or was pressed during a progress update.
struct DialogKey {
  uint16_t ScanCode = 0;
  char16_t UnicodeChar = 0;
  uint32_t ShiftState = 0;

  bool operator==(const DialogKey&) const = default;
};
static_assert(sizeof(DialogKey) == 8);

enum class PopupItemState : uint8_t {
  Normal = 0,
  Greyed = 1,        // shown, but skipped by the cursor and deaf to its hot key
  HiddenChoice = 2,  // not shown; its hot key chooses it
  HiddenAbort = 3,   // not shown; its hot key ends the menu with EFI_ABORTED
};

struct PopupMenuItem {
  static constexpr EFI_STRING_ID kSeparator = 0;
  static constexpr EFI_STRING_ID kHidden = 1;

  EFI_STRING_ID Text = kSeparator;
  uint16_t Reserved = 0;
  DialogKey HotKey = {};
  uint32_t Reserved2 = 0;
  // Runs when the entry is chosen; the menu then stays open. `index` counts the entries in display order.
  void (*Callback)(void* context, void* popup, uint16_t* index) = nullptr;
  void* Context = nullptr;
  PopupItemState State = PopupItemState::Normal;

  bool IsHidden() const { return State == PopupItemState::HiddenChoice || State == PopupItemState::HiddenAbort; }
};
static_assert(sizeof(PopupMenuItem) == 40 && offsetof(PopupMenuItem, Callback) == 16);
static_assert(offsetof(PopupMenuItem, State) == 32);

// Which characters a field takes; any other value takes them all.
enum class InputFieldType : uint8_t { Any = 0, Digits = 1, Letters = 2, LettersAndDigits = 3, Validated = 4 };

struct InputBoxField {
  EFI_STRING_ID Prompt = 0;
  uint8_t MaxLength = 0;
  InputFieldType Type = InputFieldType::Any;
  uint8_t Masked = 0;
  char16_t* Text = nullptr;  // in and out; room for MaxLength + 1 characters
};
static_assert(sizeof(InputBoxField) == 16);

// Asked before a character joins the text of a Validated field; non-zero accepts it.
using InputBoxValidator = uint8_t (*)(uint16_t field, char16_t character, const char16_t* text);
