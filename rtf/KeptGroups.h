#pragma once

#include <string>
#include <string_view>

#include "rtf/TokenRecorder.h"

namespace rtf {

// What the reader keeps of the RTF that the document model does not carry: whole groups (headers, footers,
// document information, bookmarks, unknown \* destinations...) and the control words of the document's and
// each section's properties (\paperw, margins, \sectd, columns...), which stand outside any group of their own
// before the first paragraph and after each \sect. The reader hands each out as one RTF text to the sink.
class KeptGroups {
 public:
  TokenRecorder& recorder() { return recorder_; }
  bool recording() const { return recorder_.active(); }
  // Starts keeping the group just opened, at its first word.
  void startGroup(bool star, std::string_view name, bool hasParameter, int parameter);

  // Page and section words are kept from the start and after a \sect, until a paragraph's \pard, its text or
  // the end of a paragraph, cell or row.
  bool collectingWords() const { return collecting_; }
  void word(std::string_view name, bool hasParameter, int parameter);
  void stopWords() { collecting_ = false; }
  void startSection();
  bool hasWords() const { return !words_.empty(); }
  // The words kept since the last call, as RTF ending in a space.
  std::string takeWords();

 private:
  TokenRecorder recorder_;
  std::string words_;
  std::size_t lineStart_ = 0;
  bool collecting_ = true;
};

}  // namespace rtf
