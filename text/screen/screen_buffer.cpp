#include "text/screen/screen_buffer.h"

#include <algorithm>

#include "platform/base/pool.h"

size_t gScreenColumns = kMaxScreenColumns;
size_t gScreenRows = kMaxScreenRows;

namespace {

PoolPtr<TextScreenBuffer> gCurrent;
PoolPtr<TextScreenBuffer> gFlushed;

PoolPtr<TextScreenBuffer> AllocateScreen() {
  return PoolPtr<TextScreenBuffer>(
      reinterpret_cast<TextScreenBuffer*>(Buffer::Allocate(sizeof(TextScreenBuffer)).Release()));
}

}  // namespace

TextScreenBuffer& CurrentScreen() { return *gCurrent; }
TextScreenBuffer& FlushedScreen() { return *gFlushed; }

void SetTextScreenSize(size_t columns, size_t rows) {
  gScreenColumns = std::clamp<size_t>(columns, 1, kMaxScreenColumns);
  gScreenRows = std::clamp<size_t>(rows, 1, kMaxScreenRows);
}

EFI_STATUS InitScreenBuffers() {
  FreeScreenBuffers();
  gFlushed = AllocateScreen();
  gCurrent = AllocateScreen();
  if (!gFlushed || !gCurrent) {
    FreeScreenBuffers();
    return EFI_OUT_OF_RESOURCES;
  }
  ClearScreenBuffer();
  return EFI_SUCCESS;
}

void FreeScreenBuffers() {
  gCurrent.reset();
  gFlushed.reset();
}

void ClearScreenBuffer() {
  gCurrent->signature = TextScreenBuffer::kLive;
  gCurrent->Fill(u' ', kLightGreyOnBlack);
}

void ClearTextScreen() {
  ClearScreenBuffer();
  ClearConsole(kLightGreyOnBlack);
  MarkScreenDirty();
}

void MarkScreenRowsDirty(size_t top, size_t bottom) {
  if (top > bottom) std::swap(top, bottom);
  if (top >= gScreenRows) return;
  bottom = std::min(bottom, gScreenRows - 1);
  gScreenDirtyTop = std::min(gScreenDirtyTop, top);
  gScreenDirtyBottom = gScreenDirtyBottom == kNoDirtyRow ? bottom : std::max(gScreenDirtyBottom, bottom);
}

void MarkScreenDirty() { MarkScreenRowsDirty(0, gScreenRows - 1); }

TextScreenBuffer* SaveTextScreen() {
  PoolPtr<TextScreenBuffer> copy = AllocateScreen();
  if (!copy) return nullptr;
  *copy = *gCurrent;
  copy->signature = TextScreenBuffer::kSaved;
  return copy.release();
}

void CopyIntoScreenBuffer(const TextScreenBuffer& copy) {
  *gCurrent = copy;
  gCurrent->signature = TextScreenBuffer::kLive;
}

bool RestoreScreenBuffer(TextScreenBuffer* saved) {
  if (!saved || saved->signature != TextScreenBuffer::kSaved) return false;
  CopyIntoScreenBuffer(*PoolPtr<TextScreenBuffer>(saved));
  return true;
}

void RestoreTextScreen(TextScreenBuffer* saved) {
  if (!RestoreScreenBuffer(saved)) return;
  gFlushed->Fill(0, 0);
  MarkScreenDirty();
  FlushScreenLines();
}
