#pragma once

#include <cstdint>
#include <string_view>

#include "rtf/TokenHandler.h"

namespace rtf {

// Splits RTF bytes into tokens. It knows the syntax only: groups, control words and symbols, \'xx, \bin
// data and text; never what a word means. Blocks may end anywhere, even inside a token.
class Tokenizer {
 public:
  static constexpr int kMaxNameLength = 32;

  explicit Tokenizer(TokenHandler& handler) : handler_(handler) {}
  void feed(std::string_view block);
  // Ends the input: a control word still being read is reported; an unfinished \'x is dropped.
  void finish();
  // The input so far ends inside \bin data that has not all come.
  bool insideBinary() const { return state_ == State::Binary && binaryLeft_ > 0; }

 private:
  enum class State { Text, Escape, Name, ParameterSign, Parameter, Hex, Binary };

  std::size_t scanText(std::string_view block, std::size_t pos);
  std::size_t scanName(std::string_view block, std::size_t pos);
  std::size_t scanParameter(std::string_view block, std::size_t pos);
  std::size_t scanBinary(std::string_view block, std::size_t pos);
  std::size_t scanEscape(std::string_view block, std::size_t pos);
  void emitWord(std::string_view name, bool hasParameter, bool negative, std::int64_t magnitude);
  void step(char c);
  void endWord();
  void startName(char c);

  TokenHandler& handler_;
  State state_ = State::Text;
  char name_[kMaxNameLength + 1] = {};
  int nameLength_ = 0;
  bool negative_ = false;
  bool hasParameter_ = false;
  std::int64_t parameter_ = 0;
  int hexDigits_ = 0;
  int hexValue_ = 0;
  std::int64_t binaryLeft_ = 0;
};

}  // namespace rtf
