/*
 * Supplies the list of colour words as the test that NumberedWords is given for searching or
 * rewriting RTF text.
 */
#include "rtf/ColorWords.h"

#include <array>

#include "rtf/NumberedWords.h"

namespace rtf {
namespace {

// The size must match the list: a spare element would be an empty name, which an empty word would
// equal.
constexpr std::array<std::string_view, 18> kWords = {
    "cf",      "cb",      "chcbpat",    "chcfpat",    "highlight", "ulc",         "brdrcf",      "cbpat", "cfpat",
    "clcbpat", "clcfpat", "clcbpatraw", "clcfpatraw", "trcbpat",   "trcfpat",     "tscellcbpat", "tscellcfpat", "pncf"};

}  // namespace

bool ColorWords::namesColor(std::string_view word) {
  for (std::string_view known : kWords)
    if (word == known) return true;
  return false;
}

bool ColorWords::mayHold(std::string_view rtf) { return NumberedWords::mayHold(rtf, namesColor); }

std::string ColorWords::renumbered(std::string_view rtf, const std::function<int(std::string_view, int)>& renumber) {
  return NumberedWords::renumbered(rtf, namesColor, renumber);
}

}  // namespace rtf
