// A view of one IFR opcode, through which every field is read and every scope is walked.
//
// Fields are bounded by the opcode's own length. Walks end at an opcode shorter than its header, so whoever keeps
// IFR in memory checks it once with IsWellFormedIfr and puts kIfrTerminatorSize zero bytes behind it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/uefi/ifr.h"

inline constexpr size_t kIfrTerminatorSize = sizeof(EFI_IFR_OP_HEADER);

class IfrRange;

class IfrOp {
 public:
  IfrOp() = default;
  // Null, and the terminator, give the empty view: code 0, length 0 and every field 0.
  IfrOp(const void* op) : bytes_(static_cast<const uint8_t*>(op)) {
    if (Length() < sizeof(EFI_IFR_OP_HEADER)) bytes_ = nullptr;
  }

  explicit operator bool() const { return bytes_ != nullptr; }
  friend bool operator==(IfrOp, IfrOp) = default;

  const uint8_t* Address() const { return bytes_; }
  uint8_t Code() const { return bytes_ ? bytes_[0] : 0; }
  size_t Length() const { return bytes_ ? bytes_[1] & ~EFI_IFR_OP_HEADER::kScope : 0; }
  bool HasScope() const { return bytes_ && (bytes_[1] & EFI_IFR_OP_HEADER::kScope) && !IsEnd(); }
  bool IsEnd() const { return Code() == EFI_IFR_END_OP; }
  bool IsBefore(IfrOp other) const { return bytes_ && other.bytes_ && bytes_ < other.bytes_; }
  bool IsQuestion() const;
  // SUPPRESS_IF, GRAY_OUT_IF and DISABLE_IF.
  bool IsVisibilityCondition() const;
  // INCONSISTENT_IF and NO_SUBMIT_IF.
  bool IsCheckCondition() const;
  bool IsCondition() const { return IsVisibilityCondition() || IsCheckCondition(); }
  bool IsForm() const { return Code() == EFI_IFR_FORM_OP || Code() == EFI_IFR_FORM_MAP_OP; }
  bool IsExpression() const;
  bool IsNumberConstant() const { return Code() >= EFI_IFR_UINT8_OP && Code() <= EFI_IFR_UINT64_OP; }

  // The opcode's bytes from an offset on.
  std::span<const uint8_t> Tail(size_t offset) const {
    return offset < Length() ? std::span(bytes_ + offset, Length() - offset) : std::span<const uint8_t>();
  }

  // A copy of the opcode as one of the records of ifr.h; what lies beyond its length reads as zero.
  template <typename Record>
  Record As(size_t offset = 0) const {
    Record record{};
    const auto bytes = Tail(offset);
    if (!bytes.empty()) std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    return record;
  }

  // A little-endian number of up to eight bytes.
  uint64_t Number(size_t offset, size_t width) const {
    const auto all = As<uint64_t>(offset);
    return width >= sizeof all ? all : all & ((uint64_t{1} << 8 * width) - 1);
  }

  // +1 for an opcode that opens a scope, -1 for an END.
  int DepthChange() const { return IsEnd() ? -1 : HasScope(); }

  IfrOp Next() const { return bytes_ ? IfrOp(bytes_ + Length()) : IfrOp(); }
  // The opcode behind this one and its scope.
  IfrOp NextSibling() const;
  // Every opcode inside this one's scope, at any depth, without the closing END.
  IfrRange Scope() const;
  // The first opcode with this code inside the scope, at any depth.
  IfrOp FindInScope(uint8_t code) const;

 private:
  const uint8_t* bytes_ = nullptr;
};

// The range and its own iterator in one.
class IfrRange {
 public:
  explicit IfrRange(IfrOp owner) : op_(owner.HasScope() ? owner.Next() : IfrOp()) {}

  IfrRange begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return !op_ || (depth_ == 0 && op_.IsEnd()); }
  IfrOp operator*() const { return op_; }
  void operator++() {
    depth_ += op_.DepthChange();
    op_ = op_.Next();
  }

 private:
  IfrOp op_;
  int depth_ = 0;
};

inline IfrRange IfrOp::Scope() const { return IfrRange(*this); }

// True when the opcodes fill the bytes exactly and every scope is closed.
bool IsWellFormedIfr(std::span<const uint8_t> opcodes);

// The bytes that a value of this EFI_IFR_TYPE takes; 0 for the types without a fixed size of at most eight.
size_t IfrTypeWidth(uint8_t type);
