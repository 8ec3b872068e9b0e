#pragma once

#include <string>
#include <string_view>

// A hint is "short part|long part", cut at its first "|"; a hint without "|" is both parts.
namespace Hint {
std::string ShortPart(std::string_view hint);
std::string LongPart(std::string_view hint);
}  // namespace Hint
