#include "text/objects/text_control.h"

#include "text/objects/action_reader.h"

namespace {

EFI_STATUS TextControlInitialize(TextControl& object, const CONTROL_INFO& record) {
  if (!record.IfrOp || !record.Has(kControlValid)) return EFI_UNSUPPORTED;
  object.control = record;
  return EFI_SUCCESS;
}

EFI_STATUS TextControlSetPosition(TextControl& object, size_t column, size_t row) {
  object.column = column;
  object.row = row;
  return EFI_SUCCESS;
}

EFI_STATUS TextControlSetDimensions(TextControl& object, size_t width, size_t height) {
  object.width = width;
  object.height = height;
  return EFI_SUCCESS;
}

EFI_STATUS TextControlSetAttributes(TextControl& object, uint8_t foreground, uint8_t background) {
  if (foreground) object.foreground = foreground;
  if (background) object.background = background;
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextControl> TextControlMethods = {
    .Initialize = TextControlInitialize,
    .SetFocus = TextMethodUnsupported,
    .SetPosition = TextControlSetPosition,
    .SetDimensions = TextControlSetDimensions,
    .SetAttributes = TextControlSetAttributes,
    .GetControlHeight = TextMethodUnsupported,
};

bool TextControl::IsChosenBy(const TextActionReader& reader) const {
  return reader.MappedAction() == KEY_ACTION_SELECT && (reader.IsKey() || Contains(reader.action.pointer));
}

bool TextControl::Contains(const POINTER_EVENT& click) const {
  return click.Row >= row && click.Row < row + height && click.Column >= column && click.Column < column + width;
}

CONTROL_INFO MakeControlRecord(EFI_HII_HANDLE package, const void* statement, ControlType type) {
  return {.Handle = package, .Type = type, .Flags = kControlValid, .IfrOp = static_cast<const uint8_t*>(statement)};
}
