#include "rtf/Escape.h"

namespace rtf {

void appendEscaped(std::string& out, char32_t codePoint) { out += static_cast<char>(codePoint); }

}  // namespace rtf
