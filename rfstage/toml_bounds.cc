#include "rfstage/toml_bounds.h"

#include <utility>

namespace rfstage {

namespace {

// A walk over the text that counts, outside strings and comments, the dots of each run of
// key text (broken by = , [ ] { } and line ends), the open brackets, and the keys and headers.
class BoundScan {
 public:
  explicit BoundScan(std::string_view text) : text_(text) {}

  std::optional<TomlBoundFault> Run() {
    while (at_ < text_.size() && !fault_) Step();
    return fault_;
  }

 private:
  void Step() {
    const char c = text_[at_];
    if (c == '"' || c == '\'') return SkipString(c);
    ++at_;
    switch (c) {
      case '#':
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        return;
      case '\n':
        ++line_;
        dots_ = 0;
        line_start_ = true;
        return;
      case '.':
        if (++dots_ + 1 > kMostKeyParts) {
          Fail("a key or a table name of more than " + std::to_string(kMostKeyParts) +
               " dotted parts");
        }
        return;
      case '[':
      case '{':
        if (line_start_ && c == '[') CountKey();
        if (++depth_ > kMostNesting) {
          Fail("brackets [ and { nested more than " + std::to_string(kMostNesting) + " deep");
        }
        break;
      case ']':
      case '}':
        if (depth_ > 0) --depth_;
        break;
      case '=': CountKey(); break;
      case ',': break;
      default:
        if (c != ' ' && c != '\t' && c != '\r') line_start_ = false;
        return;
    }
    dots_ = 0;
    line_start_ = false;
  }

  // A string: basic ("...", escapes), literal ('...'), or their multi-line forms ("""...""",
  // '''...''', which may end with up to two more quotes of their kind).
  void SkipString(char quote) {
    line_start_ = false;
    const std::string triple(3, quote);
    const bool escapes = quote == '"';
    if (text_.substr(at_, 3) != triple) {
      for (++at_; at_ < text_.size() && text_[at_] != '\n';) {
        const char c = text_[at_++];
        if (c == quote) return;
        if (escapes && c == '\\' && at_ < text_.size() && text_[at_] != '\n') ++at_;
      }
      return;
    }
    for (at_ += 3; at_ < text_.size();) {
      if (text_.substr(at_, 3) == triple) {
        at_ += 3;
        for (int extra = 0; extra < 2 && at_ < text_.size() && text_[at_] == quote; ++extra) ++at_;
        return;
      }
      if (escapes && text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
      if (text_[at_++] == '\n') ++line_;
    }
  }

  void CountKey() {
    if (++keys_ > kMostKeys) {
      Fail("more than " + std::to_string(kMostKeys) + " keys and table headers");
    }
  }

  void Fail(std::string what) { fault_ = TomlBoundFault{line_, std::move(what)}; }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t dots_ = 0;
  std::size_t depth_ = 0;
  std::size_t keys_ = 0;
  bool line_start_ = true;
  std::optional<TomlBoundFault> fault_;
};

}  // namespace

std::optional<TomlBoundFault> CheckTomlBounds(std::string_view text) {
  return BoundScan(text).Run();
}

}  // namespace rfstage
