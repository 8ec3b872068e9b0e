#pragma once

#include <string_view>

namespace rtf {

// What the Tokenizer reports, in input order. Views are valid only during the call.
class TokenHandler {
 public:
  virtual ~TokenHandler() = default;
  virtual void groupOpen() = 0;
  virtual void groupClose() = 0;
  // A control word of at most 32 letters (a longer one arrives with its first 33 letters, so that it matches
  // no known word); the parameter is clamped to the int range.
  virtual void controlWord(std::string_view name, bool hasParameter, int parameter) = 0;
  // "\x" for a non-letter x other than '\''; "\<CR>" and "\<LF>" arrive as the control word "par".
  virtual void controlSymbol(char symbol) = 0;
  // The bytes of one or more \'xx escapes in a row (how many arrive in one call varies).
  virtual void hexBytes(std::string_view bytes) = 0;
  // Text bytes, without CR and LF (RTF ignores them). A run may arrive in several pieces.
  virtual void text(std::string_view bytes) = 0;
  // The data of \binN, after its controlWord("bin", ...); it may arrive in several pieces.
  virtual void binary(std::string_view bytes) = 0;
};

}  // namespace rtf
