#include "rtf/TokenRecorder.h"

#include <algorithm>

#include "rtf/TokenHandler.h"
#include "rtf/Tokenizer.h"

namespace rtf {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Records a group's tokens as the reader does: from the first word after its "{" (and "\*"); and so each group
// that follows it, since kept RTF may be several groups in a row.
class Rerecording final : public TokenHandler {
 public:
  TokenRecorder recorder;
  std::string out;
  bool whole = false;

  void groupOpen() override {
    if (recorder.active()) {
      recorder.groupOpen();
    } else {
      opened_ = true;
      if (whole) star_ = false;
    }
  }
  void groupClose() override {
    if (!recorder.active()) {
      if (whole) opened_ = false;
      return;
    }
    recorder.groupClose();
    if (!recorder.done()) return;
    out += recorder.take();
    whole = true;
    opened_ = false;
  }
  void controlWord(std::string_view name, bool hasParameter, int parameter) override {
    if (!recorder.active()) {
      if (!opened_) return;
      recorder.start(star_);
    }
    recorder.controlWord(name, hasParameter, parameter);
  }
  void controlSymbol(char symbol) override {
    if (recorder.active()) recorder.controlSymbol(symbol);
    else star_ = symbol == '*';
  }
  void hexBytes(std::string_view bytes) override {
    if (recorder.active()) recorder.hexBytes(bytes);
  }
  void text(std::string_view bytes) override {
    if (recorder.active()) recorder.text(bytes);
  }
  void binary(std::string_view bytes) override {
    if (recorder.active()) recorder.binary(bytes);
  }

 private:
  bool opened_ = false, star_ = false;
};

}  // namespace

std::string TokenRecorder::recorded(std::string_view rtf) {
  if (!rtf.starts_with('{')) return std::string(rtf);
  Rerecording rerecording;
  Tokenizer tokenizer(rerecording);
  tokenizer.feed(rtf);
  tokenizer.finish();
  // A group cut short at the end stays as it came.
  if (rerecording.recorder.active()) return std::string(rtf);
  return rerecording.whole ? std::move(rerecording.out) : std::string(rtf);
}

void TokenRecorder::start(bool star) {
  text_.clear();
  lineStart_ = 0;
  done_ = false;
  depth_ = 1;
  afterWord_ = false;
  put(star ? "{\\*" : "{");
}

void TokenRecorder::groupOpen() {
  breakIfLong();
  put("{");
  ++depth_;
}

void TokenRecorder::groupClose() {
  put("}");
  if (--depth_ == 0) done_ = true;
}

void TokenRecorder::controlWord(std::string_view name, bool hasParameter, int parameter) {
  if (name == "bin") return;  // its data comes as hex digits, which the word before must not take as its number
  std::string token = "\\";
  token += name;
  if (hasParameter) token += std::to_string(parameter);
  put(token);
  afterWord_ = true;
}

void TokenRecorder::controlSymbol(char symbol) {
  const char token[2] = {'\\', symbol};
  put(std::string_view(token, 2));
}

void TokenRecorder::hexBytes(std::string_view bytes) {
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    const char token[4] = {'\\', '\'', kHex[b >> 4], kHex[b & 15]};
    put(std::string_view(token, 4));
  }
}

void TokenRecorder::text(std::string_view bytes) {
  if (bytes.empty()) return;
  if (afterWord_) put(" ");
  while (!bytes.empty()) {
    breakIfLong();
    const std::size_t room = kLineLength - std::min(kLineLength - 1, text_.size() - lineStart_);
    const std::size_t n = std::min(room, bytes.size());
    put(bytes.substr(0, n));
    bytes.remove_prefix(n);
  }
}

// As the hex text it becomes, so that reading that text records the same lines.
void TokenRecorder::binary(std::string_view bytes) {
  std::string digits;
  digits.reserve(bytes.size() * 2);
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    digits += kHex[b >> 4];
    digits += kHex[b & 15];
  }
  text(digits);
}

std::string TokenRecorder::take() {
  done_ = false;
  depth_ = 0;
  return std::move(text_);
}

void TokenRecorder::put(std::string_view token) {
  text_ += token;
  afterWord_ = false;
}

void TokenRecorder::breakIfLong() {
  if (text_.size() - lineStart_ < kLineLength) return;
  text_ += "\r\n";
  lineStart_ = text_.size();
  afterWord_ = false;
}

}  // namespace rtf
