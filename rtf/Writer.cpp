#include "rtf/Writer.h"

namespace rtf {

class Writer::Impl {};

Writer::Writer() : impl_(std::make_unique<Impl>()) {}
Writer::~Writer() = default;
void Writer::text(std::string_view, const CharFormat&) {}
void Writer::lineBreak(const CharFormat&) {}
void Writer::paragraphEnd(const ParagraphFormat&, const CharFormat&) {}
void Writer::cellEnd(const ParagraphFormat&) {}
void Writer::rowEnd() {}
void Writer::picture(PictureFormat, std::string_view, int, int) {}
std::size_t Writer::read(char*, std::size_t) { return 0; }

std::string writeAll(Writer& writer) {
  std::string all;
  char block[65536];
  while (std::size_t n = writer.read(block, sizeof block)) all.append(block, n);
  return all;
}

}  // namespace rtf
