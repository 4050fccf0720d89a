// Work that waits for the end of the current pass of the event loop, and runs once however often it was requested.
#pragma once

#include "platform/base/ref.h"

class CUpdatable : public RefCounted {
 public:
  void RequestUpdate();
  void CancelUpdate() { pending_ = false; }
  virtual void Update() {}

 protected:
  CUpdatable();
  ~CUpdatable() override;

 private:
  friend class CUpdateQueue;

  bool pending_ = false;
  CUpdatable* newer_ = nullptr;
  CUpdatable* older_ = nullptr;
};

template <typename Function>
Ref<CUpdatable> MakeUpdatable(Function function) {
  struct Caller final : CUpdatable {
    explicit Caller(Function work) : call(std::move(work)) {}
    void Update() override { call(); }
    Function call;
  };
  return MakeRef<Caller>(std::move(function));
}

class CUpdateQueue {
 public:
  static CUpdateQueue& Instance();

  // Runs the requested updates, newest object first, until none is left.
  void Flush();

 private:
  friend class CUpdatable;

  bool pending_ = false;
  CUpdatable* newest_ = nullptr;
};
