#include "gui/images/image_cache.h"

#include "engine/firmware_files.h"
#include "gui/files/kit_file.h"
#include "gui/images/decoders.h"
#include "platform/base/protocol.h"

// A table that cannot grow leaves the entry out instead of ending the program.
#define HASH_NONFATAL_OOM 1
#include <uthash.h>

struct CImageCache::Entry {
  std::string key;
  std::unique_ptr<Bitmap> bitmap;
  UT_hash_handle hh;
};

namespace {

// Two runs of ids name the frames of one entry of the package.
constexpr uint16_t kFirstSubImageId = 2385;
constexpr uint16_t kSubImagesInRun = 30;
constexpr uint32_t kSubImageEntry = 28;

template <typename T>
std::string_view KeyOf(const T& value) {
  return {reinterpret_cast<const char*>(&value), sizeof(value)};
}

std::unique_ptr<Bitmap> Decode(Stream& stream) {
  auto bitmap = std::make_unique<Bitmap>();
  return CreateImageDecoder(stream)->Decode(stream, *bitmap) ? std::move(bitmap) : nullptr;
}

std::unique_ptr<Bitmap> Decode(ByteSpan file) {
  MemoryStream stream(file);
  return Decode(stream);
}

}  // namespace

CImageCache& CImageCache::Instance() {
  static auto* cache = new CImageCache;
  return *cache;
}

CImageCache::CImageCache() : fallback_(DecodeFile("file://invalid.png")) {
  static Pixel transparent;
  if (!fallback_) fallback_ = std::make_unique<Bitmap>(&transparent, 1, 1);
}

const Bitmap* CImageCache::GetByPath(std::string_view path) {
  if (path.size() > kMaxPathLength) return GetFallback();
  if (const Bitmap* bitmap = Find(by_path_, path)) return bitmap;
  return Insert(by_path_, path, DecodeFile(path));
}

const Bitmap* CImageCache::GetByHiiImageId(const EFI_GUID& key, uint16_t image_id) {
  if (image_id == 0) {
    if (const Bitmap* bitmap = Find(by_key_, KeyOf(key))) return bitmap;
    return Insert(by_key_, KeyOf(key), DecodeFvFile(key));
  }
  if (const Bitmap* bitmap = Find(by_id_, KeyOf(image_id))) return bitmap;
  return Insert(by_id_, KeyOf(image_id), FetchImageResource(key, image_id));
}

const Bitmap* CImageCache::StorePixels(const void* pixels, size_t size, int32_t width, int32_t height,
                                       const EFI_GUID& key) {
  if (!pixels || size == 0) return GetFallback();
  auto fill = [&](Bitmap& bitmap) {
    if (!bitmap.Allocate(width, height)) return false;
    const std::span<Pixel> copied = bitmap.Pixels().first(std::min(size / sizeof(Pixel), bitmap.Pixels().size()));
    std::memcpy(copied.data(), pixels, copied.size_bytes());
    for (Pixel& pixel : copied) pixel |= kOpaqueBlack;
    bitmap.SetOpaque(copied.size() == bitmap.Pixels().size());
    return true;
  };
  if (Bitmap* bitmap = Find(by_key_, KeyOf(key))) return fill(*bitmap) ? bitmap : GetFallback();
  auto bitmap = std::make_unique<Bitmap>();
  return fill(*bitmap) ? Insert(by_key_, KeyOf(key), std::move(bitmap)) : GetFallback();
}

std::unique_ptr<Bitmap> CImageCache::DecodeFile(std::string_view path) {
  FileStream stream(path);
  return stream.IsOpen() ? Decode(stream) : nullptr;
}

std::unique_ptr<Bitmap> CImageCache::DecodeFvFile(const EFI_GUID& file_name) {
  Buffer file;
  return EFI_ERROR(ReadFvFileByGuid(file_name, &file)) ? nullptr : Decode(file);
}

std::unique_ptr<Bitmap> CImageCache::FetchImageResource(const EFI_GUID& key, uint16_t image_id) {
  const auto* resources = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  if (!resources) return nullptr;
  const void* data = nullptr;
  size_t size = 0;
  const int32_t index = image_id - kFirstSubImageId;
  const EFI_STATUS status =
      index >= 0 && index < 2 * kSubImagesInRun
          ? resources->GetSubImage(&key, image_id, kSubImageEntry, index % kSubImagesInRun, &data, &size)
          : resources->GetImage(&key, image_id, &data, &size);
  if (status != EFI_SUCCESS || !data || size == 0) return nullptr;
  return Decode({static_cast<const uint8_t*>(data), size});
}

Bitmap* CImageCache::Find(Entry* table, std::string_view key) {
  Entry* entry = nullptr;
  HASH_FIND(hh, table, key.data(), key.size(), entry);
  return entry ? entry->bitmap.get() : nullptr;
}

const Bitmap* CImageCache::Insert(Entry*& table, std::string_view key, std::unique_ptr<Bitmap> bitmap) {
  if (!bitmap) return GetFallback();
  auto* entry = new Entry{std::string(key), std::move(bitmap), {}};
  HASH_ADD_KEYPTR(hh, table, entry->key.data(), entry->key.size(), entry);
  if (entry->hh.tbl) return entry->bitmap.get();
  delete entry;
  return GetFallback();
}
