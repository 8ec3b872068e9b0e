/*
 * Turns layout text into a tree of TLayoutNode by recursive descent with one token of lookahead.
 * Next reads a token into token_ and text_ (or number_), and the parse methods look at it, copy
 * what they need and call Next again. Each parse method starts on the first token of its construct
 * and leaves the token after it as the current one. Errors go through Fail, which throws, so no
 * partial tree is returned.
 */
#include "components/TLayoutParser.h"

#include <cctype>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"

namespace {
// The dot is a word character, so a dotted name such as Font.Name comes out as one token.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
}  // namespace

// src_ is a view, not a copy, so the source text must stay alive until Parse returns.
TLayoutParser::TLayoutParser(std::string_view source, std::string layoutName)
    : src_(source), layoutName_(std::move(layoutName)) {}

TLayoutNode TLayoutParser::Parse() {
  Next();
  TLayoutNode root = ParseObject();
  if (token_ != Token::End) Fail("text after the last end");
  return root;
}

// line_ is the line where the current token stands, because Next skips the space before a token
// but not the space after it.
void TLayoutParser::Fail(const std::string& what) const {
  throw EReadError(Format(ComponentStrings::SLayoutSyntax, {layoutName_, std::to_string(line_), what}));
}

// Newlines are handled apart from other space to keep line_ right. A comment stops before its
// newline, which the next turn of the loop then counts.
void TLayoutParser::SkipSpace() {
  while (pos_ < src_.size()) {
    const char c = src_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++pos_;
    } else if (c == '/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '/') {
      while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
    } else {
      break;
    }
  }
}

// At the end of the source this yields End, and it keeps doing so on further calls.
void TLayoutParser::Next() {
  SkipSpace();
  text_.clear();
  if (pos_ >= src_.size()) {
    token_ = Token::End;
    return;
  }
  const char c = src_[pos_];
  if (c == '\'') {
    token_ = Token::String;
    ++pos_;
    for (;;) {
      // A text must close on the line where it starts, so a forgotten quote is reported there
      // instead of swallowing the lines below.
      if (pos_ >= src_.size() || src_[pos_] == '\n') Fail("unterminated text");
      if (src_[pos_] == '\'') {
        // A doubled quote adds one quote and the text goes on: 'it''s' gives it's. A single one
        // closes it.
        if (pos_ + 1 < src_.size() && src_[pos_ + 1] == '\'') {
          text_ += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      text_ += src_[pos_++];
    }
  } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && pos_ + 1 < src_.size() &&
                                                             std::isdigit(static_cast<unsigned char>(src_[pos_ + 1])))) {
    token_ = Token::Integer;
    const std::size_t start = pos_++;
    while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) ++pos_;
    const std::string digits(src_.substr(start, pos_ - start));
    // The limit counts a minus sign too, so 999999999999 and -99999999999 are the longest
    // accepted. It keeps std::stoll within range; the narrower int range is checked in
    // TLayoutValue::AsInt.
    if (digits.size() > 12) Fail("number out of range: " + digits);
    number_ = std::stoll(digits);
  } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
    token_ = Token::Word;
    while (pos_ < src_.size() && IsWordChar(src_[pos_])) text_ += src_[pos_++];
  } else {
    token_ = Token::Symbol;
    text_ = c;
    ++pos_;
  }
}

// Checks the current token and steps past it. With an empty text a token of the right kind passes
// whatever it says.
void TLayoutParser::Expect(Token kind, std::string_view text) {
  if (token_ != kind || (!text.empty() && text_ != text)) {
    Fail("expected " + (text.empty() ? std::string("a name") : std::string(text)) + ", found '" + text_ + "'");
  }
  Next();
}

TLayoutNode TLayoutParser::ParseObject() {
  TLayoutNode node;
  Expect(Token::Word, "object");
  if (token_ != Token::Word) Fail("expected an object name");
  node.name = text_;
  Next();
  Expect(Token::Symbol, ":");
  if (token_ != Token::Word) Fail("expected a class name");
  node.className = text_;
  Next();
  // A nested ParseObject consumes its own "end", so the one seen here closes this object.
  // Properties and child objects may be mixed; each kind keeps its written order.
  while (!(token_ == Token::Word && text_ == "end")) {
    if (token_ == Token::End) Fail("missing end of " + node.name);
    if (token_ == Token::Word && text_ == "object") {
      node.children.push_back(ParseObject());
      continue;
    }
    if (token_ != Token::Word) Fail("expected a property name, found '" + text_ + "'");
    // The name is copied before Next, which overwrites text_.
    std::string property = text_;
    Next();
    Expect(Token::Symbol, "=");
    node.properties.emplace_back(std::move(property), ParseValue());
  }
  Next();
  return node;
}

TLayoutValue TLayoutParser::ParseValue() {
  switch (token_) {
    case Token::Integer: {
      const long long v = number_;
      Next();
      return TLayoutValue::Integer(v);
    }
    case Token::String: {
      std::string v = text_;
      Next();
      return TLayoutValue::String(std::move(v));
    }
    case Token::Word: {
      std::string v = text_;
      Next();
      return TLayoutValue::Identifier(std::move(v));
    }
    case Token::Symbol:
      if (text_ == "[") {
        Next();
        std::vector<std::string> names;
        // Commas are optional here: [a, b] and [a b] give the same set, and [] gives an empty one.
        // An unclosed set fails at the first token that is not a name, the end of the source
        // included.
        while (!(token_ == Token::Symbol && text_ == "]")) {
          if (token_ != Token::Word) Fail("expected a name in a set");
          names.push_back(text_);
          Next();
          if (token_ == Token::Symbol && text_ == ",") Next();
        }
        Next();
        return TLayoutValue::Set(std::move(names));
      }
      if (text_ == "(") {
        Next();
        std::vector<TLayoutValue> items;
        while (!(token_ == Token::Symbol && text_ == ")")) {
          if (token_ == Token::End) Fail("unterminated list");
          // Items are full values, so lists can nest and mix kinds. They are separated by space
          // alone; a comma would fail as a value.
          items.push_back(ParseValue());
        }
        Next();
        return TLayoutValue::List(std::move(items));
      }
      break;
    case Token::End:
      break;
  }
  // Symbols that start no value and the end of the source arrive here. Fail does not return, so no
  // value is needed after it.
  Fail("expected a value, found '" + text_ + "'");
}
