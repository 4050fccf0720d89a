#include "gui/update_queue.h"

CUpdatable::CUpdatable() : older_(std::exchange(CUpdateQueue::Instance().newest_, this)) {
  if (older_) older_->newer_ = this;
}

CUpdatable::~CUpdatable() {
  if (older_) older_->newer_ = newer_;
  (newer_ ? newer_->older_ : CUpdateQueue::Instance().newest_) = older_;
}

void CUpdatable::RequestUpdate() {
  pending_ = true;
  CUpdateQueue::Instance().pending_ = true;
}

CUpdateQueue& CUpdateQueue::Instance() {
  static CUpdateQueue queue;
  return queue;
}

void CUpdateQueue::Flush() {
  while (std::exchange(pending_, false)) {
    // The reference keeps the walk's place in the list, whatever the update releases.
    for (Ref<CUpdatable> object = newest_; object; object = object->older_) {
      if (std::exchange(object->pending_, false)) object->Update();
    }
  }
}
