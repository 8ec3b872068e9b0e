#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rtf {

// The words of RTF text that name an entry of the font table: \fN, \afN, \pnfN, \adeffN and the style sheet's
// \stshf.. words. RTF that is kept as it came (headers, notes, list tables...) names fonts by the numbers of the
// file it came from; a file written with a table of its own gives those words its own numbers.
class FontWords {
 public:
  // False when `rtf` surely holds no such word: the cheap test before renumbered().
  static bool mayHold(std::string_view rtf);
  // `rtf` with the number of each such word (0 for a word without one) replaced by `renumber(number)`, and
  // every other byte as it was. Words are found as the reader finds them: the text of \'xx or of \\ is none.
  static std::string renumbered(std::string_view rtf, const std::function<int(int)>& renumber);
  static bool namesFont(std::string_view word);
};

}  // namespace rtf
