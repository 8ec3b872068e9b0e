// Feeds the reader arbitrary bytes, whole and in blocks cut where the input says, and checks that both
// ways report the same text and the same kept RTF, and that the text is valid UTF-8 without CR or LF.
// Built with QUILL_FUZZ_REWRITE (the fuzz_rtf_rewrite target) it also checks that the writer's text of it
// (kept groups written back included) reads and writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rtf/Reader.h"
#include "rtf/Utf8.h"
#include "rtf/Writer.h"

namespace {

class TextSink final : public rtf::Sink {
 public:
  void text(std::string_view utf8, const rtf::CharFormat&) override {
    for (std::size_t pos = 0; pos < utf8.size();) {
      const std::size_t at = pos;
      const char32_t c = rtf::Utf8::next(utf8, pos);
      if (c == '\r' || c == '\n' || (c == 0xFFFD && utf8.substr(at, 3) != "\xef\xbf\xbd")) std::abort();
    }
    all += utf8;
  }
  void lineBreak(const rtf::CharFormat&) override { all += '^'; }
  void paragraphEnd(const rtf::ParagraphFormat&, const rtf::CharFormat&) override { all += '\n'; }
  void cellEnd(const rtf::ParagraphFormat& p) override { all += '|' + std::to_string(p.tableDepth); }
  void rowEnd(int depth) override { all += '#' + std::to_string(depth); }
  void picture(rtf::PictureFormat, std::string_view data, int w, int h) override {
    if (data.empty() || w < 0 || h < 0) std::abort();
    all += "[picture]";
  }
  void kept(rtf::KeptPlace place, std::string_view rtf) override {
    if (rtf.empty()) std::abort();
    all += place == rtf::KeptPlace::Document ? "[document " : "[inline ";
    all += rtf;
    all += ']';
  }
  void fieldStart(std::string_view rtf, std::string_view instruction) override {
    all += "[field ";
    all += rtf;
    all += '|';
    all += instruction;
    ++open;
  }
  void fieldEnd() override {
    if (--open < 0) std::abort();  // an end without its start
    all += "[end]";
  }
  int open = 0;
  void keptPicture(const KeptPicture& kept) override {
    if (kept.rtf.empty() || kept.rtf.front() != '{' || kept.widthTwips < 0 || kept.heightTwips < 0) std::abort();
    all += "[picture ";
    all += kept.rtf;
    all += ']';
  }
  // The note's text and mark split as the input does: they come into the comparison with its group.
  void note(const Note& note, const rtf::CharFormat&) override {
    if (note.rtf.empty() || note.rtf.front() != '{' || note.text.find('\r') != std::string_view::npos) std::abort();
    all += "[note ";
    all += note.mark;
    all += '|';
    all += note.text;
    all += '|';
    all += note.rtf;
    all += ']';
  }
  std::string all;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  TextSink whole;
  const rtf::Status status = rtf::read(input, whole);

  TextSink split;
  rtf::Reader reader(split);
  const std::size_t step = size > 0 ? 1 + data[0] % 13 : 1;
  for (std::size_t pos = 0; pos < size; pos += step) reader.feed(input.substr(pos, step));
  if (reader.finish() != status || split.all != whole.all) std::abort();

  // What the reader reports, the writer writes; and what it wrote, read and written again, is the same bytes.
#ifdef QUILL_FUZZ_REWRITE
  if (status == rtf::Status::Ok && size < 4096) {
    rtf::Writer writer;
    rtf::read(input, writer);
    const std::string first = rtf::writeAll(writer);
    rtf::Writer again;
    if (rtf::read(first, again) != rtf::Status::Ok || rtf::writeAll(again) != first) std::abort();
  }
#endif
  return 0;
}
