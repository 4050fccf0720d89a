// Pointers that become null when the node or item that they point to is freed. Screens are rebuilt at any moment, and
// setup can run more than once in a boot, so every pointer that outlives a call is one of these.
#pragma once

class WatcherLink;

class Watched {
 public:
  Watched() = default;
  Watched(const Watched&) {}
  // Watchers stay with the object that they watch, so an assignment takes none of the other's and keeps its own: there
  // is nothing for assigning to itself to spoil.
  Watched& operator=(const Watched&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
  ~Watched() { DropWatchers(); }

  inline void DropWatchers();

 private:
  friend class WatcherLink;
  WatcherLink* watchers_ = nullptr;
};

class WatcherLink {
 public:
  constexpr WatcherLink() = default;
  WatcherLink(const WatcherLink& other) { Watch(other.target_); }
  WatcherLink& operator=(const WatcherLink& other) {
    if (this != &other) Watch(other.target_);
    return *this;
  }
  ~WatcherLink() { Watch(nullptr); }

  Watched* Target() const { return target_; }

  void Watch(Watched* target) {
    if (target_) {
      WatcherLink** link = &target_->watchers_;
      while (*link != this) link = &(*link)->next_;
      *link = next_;
    }
    target_ = target;
    if (!target) return;
    next_ = target->watchers_;
    target->watchers_ = this;
  }

 private:
  Watched* target_ = nullptr;
  WatcherLink* next_ = nullptr;
};

void Watched::DropWatchers() {
  while (watchers_) watchers_->Watch(nullptr);
}

template <typename T>
class WatchPtr {
 public:
  constexpr WatchPtr() = default;
  WatchPtr(T* target) { link_.Watch(target); }

  T* get() const { return static_cast<T*>(link_.Target()); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }

 private:
  WatcherLink link_;
};
