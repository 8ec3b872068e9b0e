/*
 * Passes whole groups to the recorder and gathers loose page and section words in a string of its
 * own, until takeWords empties it.
 */
#include "rtf/KeptGroups.h"

namespace rtf {

void KeptGroups::startGroup(bool star, std::string_view name, bool hasParameter, int parameter) {
  recorder_.start(star);
  recorder_.controlWord(name, hasParameter, parameter);
}

void KeptGroups::word(std::string_view name, bool hasParameter, int parameter) {
  // Lines break only between words, so a control word is never split.
  if (words_.size() - lineStart_ >= TokenRecorder::kLineLength) {
    words_ += "\r\n";
    lineStart_ = words_.size();
  }
  words_ += '\\';
  words_ += name;
  if (hasParameter) words_ += std::to_string(parameter);
}

void KeptGroups::startSection() {
  collecting_ = true;
  words_ += "\\sect";
}

std::string KeptGroups::takeWords() {
  if (words_.empty()) return {};
  // The space ends the last control word, so that following text cannot join its name or number.
  words_ += ' ';
  std::string out = std::move(words_);
  words_.clear();
  lineStart_ = 0;
  return out;
}

}  // namespace rtf
