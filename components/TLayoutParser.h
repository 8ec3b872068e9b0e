#pragma once

#include <string>
#include <string_view>

#include "components/TLayoutNode.h"

// Reads the text form of a layout:
//   object Name: TClass
//     Property = 1 | 'text' | Identifier | [a, b] | ( value value ... )
//     Dotted.Property = ...
//     object Child: TClass ... end
//   end
// Texts are UTF-8 in single quotes, a doubled quote standing for one. Lines starting with // are comments.
// Syntax errors raise EReadError naming the layout and the line.
class TLayoutParser {
 public:
  TLayoutParser(std::string_view source, std::string layoutName);
  TLayoutNode Parse();

 private:
  enum class Token { End, Word, Integer, String, Symbol };

  void Next();
  [[noreturn]] void Fail(const std::string& what) const;
  void Expect(Token kind, std::string_view text = {});
  TLayoutNode ParseObject();
  TLayoutValue ParseValue();
  void SkipSpace();

  std::string_view src_;
  std::string layoutName_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Token token_ = Token::End;
  std::string text_;
  long long number_ = 0;
};
