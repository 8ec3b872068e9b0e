/*
 * Finds and renumbers font references in RTF text by handing NumberedWords a word test and a
 * number mapping; the scanning is done there.
 */
#include "rtf/FontWords.h"

#include <array>

#include "rtf/NumberedWords.h"

namespace rtf {
namespace {

constexpr std::array<std::string_view, 8> kWords = {"f", "af", "pnf", "adeff", "stshfdbch", "stshfloch",
                                                    "stshfhich", "stshfbi"};

}  // namespace

// Compares the whole word without its number, so "fs" is not taken for "f".
bool FontWords::namesFont(std::string_view word) {
  for (std::string_view known : kWords)
    if (word == known) return true;
  return false;
}

bool FontWords::mayHold(std::string_view rtf) { return NumberedWords::mayHold(rtf, namesFont); }

std::string FontWords::renumbered(std::string_view rtf, const std::function<int(int)>& renumber) {
  // One mapping serves all the words, so the callback ignores which word it was.
  return NumberedWords::renumbered(rtf, namesFont, [&renumber](std::string_view, int number) { return renumber(number); });
}

}  // namespace rtf
