#include "engine/hii/string_columns.h"

#include <algorithm>

#include "engine/hii/hii_font.h"
#include "engine/hii/hii_strings.h"

size_t GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return id == kInvalidStringId ? 0 : MeasureStringWidth(HiiText(handle, id)) / kWidthPerColumn;
}

size_t GetStringMaxLineColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  constexpr std::u16string_view kLineEnd = u"\r\n";
  const std::u16string text = id == kInvalidStringId ? u"" : HiiText(handle, id);
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(kLineEnd, start), text.size());
    widest = std::max(widest, MeasureStringWidth(std::u16string_view(text).substr(start, end - start)));
    start = end + kLineEnd.size();
  }
  return widest / kWidthPerColumn;
}
