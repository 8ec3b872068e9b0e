#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rtf {

// The words of RTF text that name an entry of the colour table (\cfN, \highlightN, \chcbpatN, \brdrcfN...): kept
// RTF names colours by the numbers of the file it came from, as it names fonts.
class ColorWords {
 public:
  static bool namesColor(std::string_view word);
  static bool mayHold(std::string_view rtf);
  // `rtf` with the number of each such word replaced by `renumber(word, number)`, every other byte as it was.
  static std::string renumbered(std::string_view rtf, const std::function<int(std::string_view, int)>& renumber);
};

}  // namespace rtf
