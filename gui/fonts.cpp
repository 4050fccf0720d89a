#include "gui/fonts.h"

#include "resources/built_in_font.h"

namespace {

struct FontFile {
  EFI_GUID key;
  Buffer data;
  std::unique_ptr<Typeface> typeface;
};

std::vector<FontFile>& FontFileTable() {
  static auto* table = new std::vector<FontFile>;
  return *table;
}

Typeface* BuiltInTypeface() {
  static Typeface* typeface;
  if (!typeface) typeface = Typeface::FromMemory(BuiltInFont()).release();
  return typeface;
}

}  // namespace

bool AddFontFile(const EFI_GUID& key, Buffer data) {
  std::unique_ptr<Typeface> typeface = Typeface::FromMemory(data);
  if (!typeface) return false;
  typeface->SetFallback(BuiltInTypeface());
  FontFileTable().push_back({key, std::move(data), std::move(typeface)});
  return true;
}

void ReleaseFonts() {
  FontFileTable().clear();
  if (Typeface* typeface = BuiltInTypeface()) typeface->PurgeGlyphCache();
}

Font FindFont(int32_t size, const std::optional<EFI_GUID>& key) {
  if (size <= 0) size = Typeface::kDefaultSize;
  const std::vector<FontFile>& table = FontFileTable();
  for (const FontFile& file : table) {
    if (file.key == key) return {file.typeface.get(), size};
  }
  return {table.empty() ? BuiltInTypeface() : table.front().typeface.get(), size};
}
