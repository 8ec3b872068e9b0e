#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rtf {

// Kept RTF (headers, notes, list tables...) names the entries of the file's tables by that file's numbers; a file
// written with tables of its own gives those words its own numbers. Font and colour words share the way to find
// and renumber them.
class NumberedWords {
 public:
  using IsWord = bool (*)(std::string_view name);
  // False when `rtf` surely holds no such word: the cheap test before renumbered().
  static bool mayHold(std::string_view rtf, IsWord isWord);
  // `rtf` with the number of each such word (0 for a word without one) replaced by `renumber(name, number)`,
  // and every other byte as it was. Words are found as the reader finds them: the text of \'xx or of \\ is none.
  static std::string renumbered(std::string_view rtf, IsWord isWord,
                                const std::function<int(std::string_view name, int number)>& renumber);
};

}  // namespace rtf
