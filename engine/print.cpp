#include "engine/print.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace {

// A format may come from another driver's form, and must not be able to ask for all memory.
constexpr uint64_t kWidestNumber = 1024;

class Printer {
 public:
  Printer(std::u16string_view format, std::span<const FormatArgument> arguments)
      : format_(format), arguments_(arguments) {}

  std::u16string Print(size_t limit) {
    std::u16string text;
    while (!format_.empty() && text.size() < limit) {
      const char16_t next = TakeCharacter();
      next == '%' ? text += Directive() : text += next;
    }
    text.resize(std::min(text.size(), limit));
    return text;
  }

 private:
  char16_t TakeCharacter() {
    const char16_t next = format_.front();
    format_.remove_prefix(1);
    return next;
  }

  bool Accept(char16_t wanted) { return format_.starts_with(wanted) && TakeCharacter(); }

  FormatArgument TakeArgument() {
    if (arguments_.empty()) return std::u16string_view();
    const FormatArgument argument = arguments_.front();
    arguments_ = arguments_.subspan(1);
    return argument;
  }

  uint64_t TakeWidth() {
    if (Accept('*')) return std::min(TakeArgument().number, kWidestNumber);
    while (Accept(' ') || Accept('\t')) continue;
    const bool negative = !Accept('+') && Accept('-');
    uint64_t width = 0;
    while (!format_.empty() && IsDigit(format_.front())) {
      width = std::min(width * 10 + (TakeCharacter() - '0'), kWidestNumber);
    }
    return negative ? 0 : width;
  }

  std::u16string Directive() {
    const bool zeros = Accept('0');
    const uint64_t width = TakeWidth();
    const bool wide = Accept('l');
    if (format_.empty()) return {};

    switch (const char16_t letter = TakeCharacter()) {
      case 's':
      case 'S':
      case 'a':
      case 'c':
      case 'r':
      case 'G':
        return Convert({letter}, TakeArgument());
      case 'g': {
        std::u16string guid = Convert({letter}, TakeArgument());
        std::ranges::transform(guid, guid.begin(), ToLower<char16_t>);
        return guid;
      }
      case 'd':
      case 'i':
      case 'x':
      case 'X':
      case 'p':
        return Convert(Format(zeros ? u"0%u%c" : u"%u%c", width, letter), Number(letter, wide || letter == 'p'));
      default:
        return {letter};
    }
  }

  FormatArgument Number(char16_t letter, bool wide) {
    const uint64_t number = TakeArgument().number;
    if (letter == 'd' || letter == 'i') return wide ? static_cast<int64_t>(number) : static_cast<int32_t>(number);
    return wide ? number : static_cast<uint32_t>(number);
  }

  static std::u16string Convert(std::u16string directive, const FormatArgument& argument) {
    return FormatList(directive.insert(0, 1, '%'), {&argument, 1});
  }

  std::u16string_view format_;
  std::span<const FormatArgument> arguments_;
};

}  // namespace

std::u16string VSPrint(std::u16string_view format, std::span<const FormatArgument> arguments, size_t limit) {
  return Printer(format, arguments).Print(limit);
}
