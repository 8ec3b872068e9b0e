/*
 * Turns blocks of RTF bytes into handler calls as they arrive. feed picks a scan function by
 * state_, and each consumes a run of bytes and returns the position to go on from. An escape that
 * lies whole inside a block is read at once by scanEscape; one cut by the block's end goes through
 * step, which keeps its progress in members until the next feed. Both ways report control words
 * through emitWord, the one place that switches to \bin data. finish has to follow the last block,
 * or a word still being read is lost.
 */
#include "rtf/Tokenizer.h"

#include <algorithm>
#include <climits>

namespace rtf {
namespace {

enum ByteClass : std::uint8_t { kText, kSpecial, kLetter, kDigit };

// Built at compile time, so the scan loops classify a byte with one lookup. Bytes from 0x80 up
// count as text.
struct ByteClasses {
  ByteClass of[256];
  constexpr ByteClasses() : of() {
    for (int c = 0; c < 256; ++c) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        of[c] = kLetter;
      else if (c >= '0' && c <= '9')
        of[c] = kDigit;
      else if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n')
        of[c] = kSpecial;
      else
        of[c] = kText;
    }
  }
};
constexpr ByteClasses kClasses;

// The cast matters where char is signed: a byte such as 0xE0 would otherwise index before the
// table.
ByteClass classOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }
bool isLetter(char c) { return classOf(c) == kLetter; }
bool isDigit(char c) { return classOf(c) == kDigit; }
// Letters and digits are text here too; only a backslash, a brace or a line break ends a run.
bool isTextByte(char c) { return classOf(c) != kSpecial; }

// Holds 0 to 15 for a hex digit and -1 for any other byte, so callers need only test the sign.
struct HexDigits {
  std::int8_t of[256];
  constexpr HexDigits() : of() {
    for (int c = 0; c < 256; ++c) {
      if (c >= '0' && c <= '9')
        of[c] = static_cast<std::int8_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        of[c] = static_cast<std::int8_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        of[c] = static_cast<std::int8_t>(c - 'A' + 10);
      else
        of[c] = -1;
    }
  }
};
constexpr HexDigits kHexDigits;

int hexDigit(char c) { return kHexDigits.of[static_cast<unsigned char>(c)]; }

constexpr std::int64_t kParameterLimit = std::int64_t{INT_MAX} + 1;  // the magnitude of INT_MIN

}  // namespace

void Tokenizer::feed(std::string_view block) {
  std::size_t pos = 0;
  while (pos < block.size()) {
    switch (state_) {
      case State::Text: pos = scanText(block, pos); break;
      case State::Name: pos = scanName(block, pos); break;
      case State::Parameter: pos = scanParameter(block, pos); break;
      case State::Binary: pos = scanBinary(block, pos); break;
      // Escape, ParameterSign and Hex have no runs worth scanning and go a byte at a time.
      default: step(block[pos++]); break;
    }
  }
}

// A whole escape inside the block, read in one go; npos when it runs to the block's end, which leaves it to
// the byte-at-a-time states. Both ways report the same tokens.
std::size_t Tokenizer::scanEscape(std::string_view block, std::size_t pos) {
  const std::size_t size = block.size();
  if (pos + 1 >= size) return std::string_view::npos;
  const char first = block[pos + 1];
  if (isLetter(first)) {
    std::size_t i = pos + 2;
    while (i < size && isLetter(block[i])) ++i;
    const std::size_t nameEnd = i;
    bool negative = false;
    // A '-' belongs to the word only when a digit follows: \li-720 has the parameter -720.
    if (i < size && block[i] == '-' && i + 1 < size && isDigit(block[i + 1])) {
      negative = true;
      ++i;
    }
    const bool hasParameter = i < size && isDigit(block[i]);
    // Clamping at each digit keeps the product far inside 64 bits, however many digits come.
    std::int64_t parameter = 0;
    while (i < size && isDigit(block[i])) parameter = std::min(parameter * 10 + (block[i++] - '0'), kParameterLimit);
    // Nothing has been reported yet, so step can start over from the backslash. A word that
    // touches the block's end may go on in the next block, and a '-' without a digit after it
    // needs the ParameterSign state.
    if (i >= size || (i == nameEnd && block[i] == '-')) return std::string_view::npos;
    // Keeps one letter more than the limit, as scanName does, so that an overlong name never
    // equals one of 32 letters.
    const std::size_t nameLength = std::min<std::size_t>(nameEnd - pos - 1, kMaxNameLength + 1);
    emitWord(block.substr(pos + 1, nameLength), hasParameter, negative, parameter);
    if (block[i] == ' ') return i + 1;
    // Without a space, the data of \binN begins at this very byte.
    if (state_ == State::Binary) return scanBinary(block, i);
    return i;
  }
  if (first == '\'') {
    if (pos + 3 >= size) return std::string_view::npos;
    const int high = hexDigit(block[pos + 2]);
    if (high < 0) return pos + 2;  // a malformed \'x is dropped, and the byte read as usual
    const int low = hexDigit(block[pos + 3]);
    if (low < 0) return pos + 3;
    // Escapes in a row, as Cyrillic text in \'xx comes, go to the handler together.
    char bytes[64];
    std::size_t count = 0;
    bytes[count++] = static_cast<char>(high * 16 + low);
    pos += 4;
    while (count < sizeof bytes && pos + 3 < size && block[pos] == '\\' && block[pos + 1] == '\'') {
      const int h = hexDigit(block[pos + 2]), l = hexDigit(block[pos + 3]);
      // A malformed escape stays unread at pos, and the next scanEscape deals with it.
      if (h < 0 || l < 0) break;
      bytes[count++] = static_cast<char>(h * 16 + l);
      pos += 4;
    }
    handler_.hexBytes(std::string_view(bytes, count));
    return pos;
  }
  // A backslash before a line break means \par. Of a CR LF pair only the CR is taken here; the LF
  // is then skipped as a plain line break, so one paragraph ends, not two.
  if (first == '\r' || first == '\n')
    handler_.controlWord("par", false, 0);
  else
    handler_.controlSymbol(first);
  return pos + 2;
}

void Tokenizer::finish() {
  if (state_ == State::Name || state_ == State::ParameterSign || state_ == State::Parameter) endWord();
  // Set after endWord, which can itself switch to Binary when the input ends in \bin5.
  // insideBinary() therefore has to be asked before finish.
  state_ = State::Text;
}

std::size_t Tokenizer::scanText(std::string_view block, std::size_t pos) {
  while (pos < block.size()) {
    const std::size_t start = pos;
    while (pos < block.size() && isTextByte(block[pos])) ++pos;
    if (pos > start) handler_.text(block.substr(start, pos - start));
    if (pos == block.size()) break;
    const char c = block[pos];
    if (c == '\\') {
      const std::size_t next = scanEscape(block, pos);
      if (next == std::string_view::npos) {
        // Takes the backslash alone and enters Escape; feed then routes the remaining bytes by
        // state.
        step(block[pos++]);
        return pos;
      }
      pos = next;
      // After \binN the next bytes are data, in which braces and backslashes mean nothing.
      if (state_ != State::Text) return pos;
    } else {
      if (c == '{')
        handler_.groupOpen();
      else if (c == '}')
        handler_.groupClose();
      // Line breaks get here too, and pass without a token.
      ++pos;
    }
  }
  return pos;
}

std::size_t Tokenizer::scanName(std::string_view block, std::size_t pos) {
  while (pos < block.size() && isLetter(block[pos])) {
    if (nameLength_ <= kMaxNameLength) name_[nameLength_++] = block[pos];
    ++pos;
  }
  if (pos < block.size()) step(block[pos++]);
  return pos;
}

std::size_t Tokenizer::scanParameter(std::string_view block, std::size_t pos) {
  while (pos < block.size() && isDigit(block[pos])) {
    parameter_ = std::min(parameter_ * 10 + (block[pos] - '0'), kParameterLimit);
    ++pos;
  }
  if (pos < block.size()) step(block[pos++]);
  return pos;
}

std::size_t Tokenizer::scanBinary(std::string_view block, std::size_t pos) {
  // Data may span blocks: \bin10 with 4 bytes left in this block gives the handler 4 now and 6
  // later.
  const auto take = static_cast<std::size_t>(std::min<std::int64_t>(binaryLeft_, block.size() - pos));
  if (take > 0) handler_.binary(block.substr(pos, take));
  binaryLeft_ -= static_cast<std::int64_t>(take);
  if (binaryLeft_ == 0) state_ = State::Text;
  return pos + take;
}

void Tokenizer::startName(char c) {
  state_ = State::Name;
  name_[0] = c;
  nameLength_ = 1;
  negative_ = false;
  hasParameter_ = false;
  parameter_ = 0;
}

// One byte in any state; the scan functions call it for the byte that ends their run.
void Tokenizer::step(char c) {
  switch (state_) {
    case State::Text:
      if (c == '\\')
        state_ = State::Escape;
      else if (c == '{')
        handler_.groupOpen();
      else if (c == '}')
        handler_.groupClose();
      else if (c != '\r' && c != '\n')
        handler_.text(std::string_view(&c, 1));
      break;
    case State::Escape:
      if (isLetter(c)) {
        startName(c);
      } else if (c == '\'') {
        state_ = State::Hex;
        hexDigits_ = 0;
        hexValue_ = 0;
      } else {
        state_ = State::Text;
        if (c == '\r' || c == '\n')
          handler_.controlWord("par", false, 0);
        else
          handler_.controlSymbol(c);
      }
      break;
    case State::Name:
      if (c == '-') {
        state_ = State::ParameterSign;
      } else if (isDigit(c)) {
        state_ = State::Parameter;
        hasParameter_ = true;
        parameter_ = c - '0';
      } else {
        endWord();
        // One space after a word is its delimiter and vanishes; any other byte begins the next
        // token. A word without a number cannot start \bin data, so the state is Text here.
        if (c != ' ') step(c);
      }
      break;
    case State::ParameterSign:
      if (isDigit(c)) {
        state_ = State::Parameter;
        hasParameter_ = true;
        negative_ = true;
        parameter_ = c - '0';
      } else {
        // The '-' has already ended the word, so it is text, and so is a space after it: "\b- x"
        // gives the word b, then "-", " " and "x".
        endWord();
        handler_.text("-");
        if (c != ' ')
          step(c);
        else
          handler_.text(" ");
      }
      break;
    case State::Parameter:
      if (isDigit(c)) {
        parameter_ = std::min(parameter_ * 10 + (c - '0'), kParameterLimit);
      } else {
        endWord();
        // After \binN a byte other than the delimiting space is the first byte of data, not a
        // token.
        if (c != ' ' && state_ != State::Binary)
          step(c);
        else if (c != ' ' && state_ == State::Binary)
          scanBinary(std::string_view(&c, 1), 0);
      }
      break;
    case State::Hex: {
      const int digit = hexDigit(c);
      if (digit < 0) {
        state_ = State::Text;  // a malformed \'x is dropped, and the byte read as usual
        step(c);
        break;
      }
      hexValue_ = hexValue_ * 16 + digit;
      if (++hexDigits_ == 2) {
        state_ = State::Text;
        const char byte = static_cast<char>(hexValue_);
        handler_.hexBytes(std::string_view(&byte, 1));
      }
      break;
    }
    case State::Binary: scanBinary(std::string_view(&c, 1), 0); break;
  }
}

void Tokenizer::endWord() {
  // Must come before emitWord, which may replace it with Binary.
  state_ = State::Text;
  emitWord(std::string_view(name_, static_cast<std::size_t>(nameLength_)), hasParameter_, negative_, parameter_);
}

void Tokenizer::emitWord(std::string_view name, bool hasParameter, bool negative, std::int64_t magnitude) {
  // The magnitude can be 2147483648, which fits an int only when negative; a positive one becomes
  // 2147483647.
  const std::int64_t value = negative ? -magnitude : std::min<std::int64_t>(magnitude, INT_MAX);
  const int parameter = static_cast<int>(value);
  // \bin without a number, or with zero or a negative one, has no data and is just a word.
  if (name == "bin" && hasParameter && parameter > 0) {
    state_ = State::Binary;
    binaryLeft_ = parameter;
  }
  handler_.controlWord(name, hasParameter, parameter);
}

}  // namespace rtf
