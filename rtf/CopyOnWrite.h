#pragma once

#include <utility>

namespace rtf {

// A value that its copies share until one of them is changed. For state that is copied far more often than it
// changes: every group that changes the character format gets a copy of its parent's state, paragraph format
// and all, and few of them change the paragraph. The count is a plain integer, so the copies of one value must
// stay on one thread.
template <class T>
class CopyOnWrite {
 public:
  CopyOnWrite() = default;
  CopyOnWrite(const CopyOnWrite& other) : node_(other.node_) {
    if (node_) ++node_->count;
  }
  CopyOnWrite(CopyOnWrite&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  CopyOnWrite& operator=(const CopyOnWrite& other) {
    if (other.node_) ++other.node_->count;
    release();
    node_ = other.node_;
    return *this;
  }
  CopyOnWrite& operator=(CopyOnWrite&& other) noexcept {
    if (this != &other) {
      release();
      node_ = std::exchange(other.node_, nullptr);
    }
    return *this;
  }
  ~CopyOnWrite() { release(); }

  // A value never set or changed is T's default.
  const T& operator*() const { return node_ ? node_->value : defaultValue(); }
  const T* operator->() const { return &**this; }

  // The value to change; the copies that shared it keep the value as it was.
  T& edit() {
    if (!node_) {
      node_ = new Node{T{}, 1};
    } else if (node_->count > 1) {
      Node* own = new Node{node_->value, 1};
      --node_->count;
      node_ = own;
    }
    return node_->value;
  }

  void assign(T value) {
    if (node_ && node_->count == 1) {
      node_->value = std::move(value);
      return;
    }
    release();
    node_ = new Node{std::move(value), 1};
  }

 private:
  struct Node {
    T value;
    long count;
  };

  static const T& defaultValue() {
    static const T value{};
    return value;
  }

  void release() {
    if (node_ && --node_->count == 0) delete node_;
    node_ = nullptr;
  }

  Node* node_ = nullptr;
};

}  // namespace rtf
