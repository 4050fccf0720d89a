#include "text/objects/text_object.h"

namespace {

EFI_STATUS TextObjectSetCallback(TextObject& object, void* context, TextCallback function) {
  object.callback = function;
  object.callback_context = context;
  return EFI_SUCCESS;
}

}  // namespace

TextObjectTable<TextObject> TextObjectMethods = {
    .Draw = TextMethodSuccess,
    .HandleAction = TextMethodUnsupported,
    .SetCallback = TextObjectSetCallback,
};
