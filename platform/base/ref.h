// Intrusive reference counting for objects that several owners share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// An object is born with one reference, which belongs to its creator: see AdoptRef and MakeRef.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  bool IsShared() const { return references_ > 1; }
  void AddRef() { ++references_; }
  void Release() {
    if (--references_ == 0) delete this;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  int32_t references_ = 1;
};

template <typename T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  ~Ref() {
    if (object_) object_->Release();
  }

  Ref& operator=(Ref other) {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  template <typename U>
  friend Ref<U> AdoptRef(U* object);

  T* object_ = nullptr;
};

// Takes over the reference that a new object is born with.
template <typename T>
Ref<T> AdoptRef(T* object) {
  Ref<T> ref;
  ref.object_ = object;
  return ref;
}

template <typename T, typename... Arguments>
Ref<T> MakeRef(Arguments&&... arguments) {
  return AdoptRef(new T(std::forward<Arguments>(arguments)...));
}
