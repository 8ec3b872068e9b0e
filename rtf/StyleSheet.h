#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtf/Format.h"

namespace rtf {

// The entries of \stylesheet as the reader collects them: each style's kind, number, name, links and its
// formatting as the entry states it, fonts and colours still by their table index.
class StyleSheet {
 public:
  struct Formatting {
    int font = -1, color = -1, background = -1, shading = -1;  // -1: none named
    CharAttributes chars;
    ParagraphFormat paragraph;
    int box = 0;  // the reader's number of its run box
  };
  struct Entry {
    StyleKind kind = StyleKind::Paragraph;
    int number = 0;  // an entry without \s, \cs or \ts is paragraph style 0
    std::string name;
    int basedOn = -1, next = -1;
    Formatting formatting;
    std::uint16_t stated = 0;  // StatedDefaults of the words the entry has, whatever their values
  };

  void beginEntry();
  void setKind(StyleKind kind, int number);
  void setBasedOn(int number) { entry_.basedOn = number; }
  void setNext(int number) { entry_.next = number; }
  void appendToName(char32_t c);
  void noteStated(std::uint16_t bits) { entry_.stated |= bits; }
  // ';': the entry is complete with `formatting`; a later entry of the same kind and number replaces it.
  void endEntry(const Formatting& formatting);

  // The paragraph style `number`, or nullptr when the sheet has none of that number.
  const Entry* paragraphStyle(int number) const;
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<long long, std::size_t> index_;  // by kind and number
  std::unordered_map<int, std::size_t> paragraphStyles_;
  Entry entry_;
  bool open_ = false;
};

}  // namespace rtf
