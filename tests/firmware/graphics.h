// Graphics Output over a frame buffer in memory. Pixels read as 0x00RRGGBB.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/uefi/graphics_output.h"

namespace fake {

class Graphics {
 public:
  struct Mode {
    uint32_t width;
    uint32_t height;
  };
  struct Rectangle {
    size_t x, y, width, height;
    bool operator==(const Rectangle&) const = default;
  };

  // Installs the protocol on a handle with a device path. The screen starts in the first mode.
  void Connect(std::vector<Mode> modes = {{1024, 768}, {640, 480}, {800, 600}, {1920, 1080}});
  void SetModes(std::vector<Mode> modes);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* Protocol() { return &protocol_; }
  EFI_HANDLE Handle() const { return handle_; }

  size_t Width() const { return info_.HorizontalResolution; }
  size_t Height() const { return info_.VerticalResolution; }
  uint32_t Pixel(size_t x, size_t y) const { return pixels_.at(y * Width() + x) & kColorMask; }
  // The smallest rectangle around everything that is not black.
  Rectangle DrawnArea() const;
  void Clear(uint32_t color = 0);
  void SavePng(const std::string& path) const;

  // The destination of every Blt that changed the screen.
  std::vector<Rectangle> blits;
  // When set, SetMode returns this.
  EFI_STATUS set_mode_status = EFI_SUCCESS;

 private:
  static constexpr uint32_t kColorMask = 0xFFFFFF;

  EFI_STATUS SetMode(uint32_t mode);
  EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, Rectangle from,
                 Rectangle to, size_t stride);
  bool OnScreen(const Rectangle& area) const;

  EFI_GRAPHICS_OUTPUT_PROTOCOL protocol_{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE state_{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<Mode> modes_;
  std::vector<uint32_t> pixels_;
};

// Writes rows of 0x00RRGGBB pixels as an uncompressed PNG file.
void SavePng(const std::string& path, std::span<const uint32_t> pixels, size_t width);

}  // namespace fake
