/*
 * Simulates a screen by keeping its pixels in a vector that also serves as the linear frame
 * buffer. The protocol's functions are lambdas without captures, so they reach the present
 * machine's object through Self, which checks the task priority first. A mode change rewrites the
 * mode information, resizes and blackens the pixels and publishes their address. Drawing goes
 * through Blt, which checks the rectangles, records the destination and copies row by row.
 */
#include "tests/firmware/graphics.h"

#include <algorithm>
#include <cstring>

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

Graphics& Self() {
  RequireTpl(TPL_NOTIFY, "Graphics Output");
  return Firmware().graphics;
}

// The last field, pixels per scan line, equals the width, so rows follow each other without
// padding.
EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(const Graphics::Mode& mode) {
  return {0, mode.width, mode.height, PixelBlueGreenRedReserved8BitPerColor, {}, mode.width};
}

}  // namespace

void Graphics::Connect(std::vector<Mode> modes) {
  protocol_.QueryMode = [](auto*, uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
    if (mode >= Self().modes_.size() || !size || !info) return EFI_INVALID_PARAMETER;
    const auto description = Describe(Self().modes_[mode]);
    *size = sizeof(description);
    *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(Firmware().memory.Copy(&description, *size));
    return *info ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  };
  protocol_.SetMode = [](auto*, uint32_t mode) {
    // Only an error code takes effect here, and the mode then stays as it was. SetModes calls the
    // member function directly and is not affected.
    return EFI_ERROR(Self().set_mode_status) ? Self().set_mode_status : Self().SetMode(mode);
  };
  protocol_.Blt = [](auto*, auto* buffer, auto operation, size_t from_x, size_t from_y, size_t to_x, size_t to_y,
                     size_t width, size_t height, size_t delta) {
    return Self().Blt(buffer, operation, {from_x, from_y, width, height}, {to_x, to_y, width, height},
                      delta ? delta : width * sizeof(*buffer));
  };
  protocol_.Mode = &state_;
  state_.Info = &info_;
  state_.SizeOfInfo = sizeof(info_);
  // Fills in the mode before the protocol is installed, so whoever finds it sees a complete state.
  SetModes(std::move(modes));
  handle_ = Firmware().protocols.AddDevice(DevicePath().PciRoot().Pci(1, 0));
  Firmware().protocols.Install(&protocol_, handle_);
}

void Graphics::SetModes(std::vector<Mode> modes) {
  modes_ = std::move(modes);
  state_.MaxMode = modes_.size();
  SetMode(0);
}

EFI_STATUS Graphics::SetMode(uint32_t mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  state_.Mode = mode;
  // Must come before the resize, because Width() and Height() read info_. The frame buffer address
  // is taken after it, because resizing can move the pixels.
  info_ = Describe(modes_[mode]);
  pixels_.resize(Width() * Height());
  Clear();
  state_.FrameBufferBase = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(pixels_.data());
  state_.FrameBufferSize = pixels_.size() * sizeof(uint32_t);
  return EFI_SUCCESS;
}

void Graphics::Clear(uint32_t color) {
  if (color) return std::fill(pixels_.begin(), pixels_.end(), color);
  if (!pixels_.empty()) std::memset(pixels_.data(), 0, pixels_.size() * sizeof(uint32_t));
}

// Subtracts instead of adding so that huge values cannot wrap: x = SIZE_MAX with width 2 would add
// up to 1. Testing x first keeps Width() - x from going below zero.
bool Graphics::OnScreen(const Rectangle& area) const {
  return area.x <= Width() && area.width <= Width() - area.x && area.y <= Height() && area.height <= Height() - area.y;
}

EFI_STATUS Graphics::Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                         Rectangle from, Rectangle to, size_t stride) {
  const bool reads_screen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool writes_screen = operation != EfiBltVideoToBltBuffer;
  if (operation > EfiBltVideoToVideo || !to.width || !to.height) return EFI_INVALID_PARAMETER;
  if ((reads_screen && !OnScreen(from)) || (writes_screen && !OnScreen(to))) return EFI_INVALID_PARAMETER;
  if (writes_screen) blits.push_back(to);

  // One row of the fill colour. It is empty for the other operations, and since a zero width was
  // refused above, emptiness tells them apart.
  std::vector<uint32_t> fill(operation == EfiBltVideoFill ? to.width : 0);
  for (uint32_t& pixel : fill) std::memcpy(&pixel, buffer, sizeof(pixel));
  // The screen counts rows in pixels, but the stride of a caller's buffer is in bytes. With a
  // stride of 40, row 0 of an area at (2, 1) starts at byte 8 + 40 = 48.
  const auto row_start = [&](bool on_screen, const Rectangle& area, size_t row) -> void* {
    if (on_screen) return &pixels_[(area.y + row) * Width() + area.x];
    return reinterpret_cast<uint8_t*>(buffer + area.x) + (area.y + row) * stride;
  };
  for (size_t i = 0; i < to.height; ++i) {
    // Goes from the bottom up when the picture moves down. From the top, a move by one row would
    // overwrite row 1 before it was read and repeat row 0 all the way. Overlap within a row is
    // left to memmove.
    const size_t row = to.y > from.y ? to.height - 1 - i : i;
    const void* source = fill.empty() ? row_start(reads_screen, from, row) : fill.data();
    std::memmove(row_start(writes_screen, to, row), source, to.width * sizeof(uint32_t));
  }
  return EFI_SUCCESS;
}

// The right and bottom edges are exclusive while searching, so a single pixel at (3, 2) gives {3,
// 2, 1, 1}. If right is still 0, nothing was drawn.
Graphics::Rectangle Graphics::DrawnArea() const {
  size_t left = Width(), top = Height(), right = 0, bottom = 0;
  for (size_t i = 0; i < pixels_.size(); ++i) {
    if (!(pixels_[i] & kColorMask)) continue;
    left = std::min(left, i % Width());
    right = std::max(right, i % Width() + 1);
    top = std::min(top, i / Width());
    bottom = i / Width() + 1;
  }
  return right ? Rectangle{left, top, right - left, bottom - top} : Rectangle{};
}

void Graphics::SavePng(const std::string& path) const { fake::SavePng(path, pixels_, Width()); }

}  // namespace fake
