/*
 * Copies the pattern, putting the next argument at each placeholder. A placeholder without an
 * argument vanishes, surplus arguments are ignored, and any other percent sign stays: "100% of %s"
 * with "x" gives "100% of x".
 */
#include "components/Format.h"

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const bool placeholder = c == '%' && i + 1 < pattern.size() &&
                             (pattern[i + 1] == 's' || pattern[i + 1] == 'd' || pattern[i + 1] == 'p');
    if (!placeholder) {
      out += c;
      continue;
    }
    if (next != args.end()) out += *next++;
    ++i;
  }
  return out;
}
