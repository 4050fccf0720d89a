// Decodes each picture once and keeps it for the life of the driver; views only point at the bitmaps.
//
// No lookup returns null. One that fails gives the fallback and is tried again next time.
#pragma once

#include <memory>
#include <string_view>

#include "platform/kit/bitmap.h"
#include "platform/uefi/image_resource.h"

class CImageCache {
 public:
  static constexpr size_t kMaxPathLength = 255;

  static CImageCache& Instance();

  // Takes a "file://" URL.
  const Bitmap* GetByPath(std::string_view path);
  // Ids are unique across packages. Id 0 stands for the firmware file that `key` names.
  const Bitmap* GetByHiiImageId(const EFI_GUID& key, uint16_t image_id);
  // Takes packed Graphics Output pixels as opaque; rows that `size` does not reach stay transparent. The bitmap that
  // the key had is reused, so those who point at it see the new picture.
  const Bitmap* StorePixels(const void* pixels, size_t size, int32_t width, int32_t height, const EFI_GUID& key);

  // "file://invalid.png" where a volume has it, else one transparent pixel.
  const Bitmap* GetFallback() const { return fallback_.get(); }

 private:
  struct Entry;

  CImageCache();

  static std::unique_ptr<Bitmap> DecodeFile(std::string_view path);
  static std::unique_ptr<Bitmap> DecodeFvFile(const EFI_GUID& file_name);
  static std::unique_ptr<Bitmap> FetchImageResource(const EFI_GUID& key, uint16_t image_id);
  static Bitmap* Find(Entry* table, std::string_view key);
  const Bitmap* Insert(Entry*& table, std::string_view key, std::unique_ptr<Bitmap> bitmap);

  std::unique_ptr<Bitmap> fallback_;
  Entry* by_path_ = nullptr;
  Entry* by_id_ = nullptr;
  Entry* by_key_ = nullptr;
};
