#include "richedit/PlainTextBuilder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <malloc.h>

#include "components/TBusyProgress.h"
#include "richedit/PlainTextDecoder.h"
#include "rtf/CodePage.h"
#include "rtf/Utf8.h"

namespace {

constexpr int kCyrillicCodePage = 1251;
constexpr qsizetype kHead = 4;  // enough bytes to tell every byte-order mark

using Sequence = rtf::Utf8::Sequence;

void appendUtf8(char32_t c, std::string& to) {
  if (c < 0x80) {
    to += static_cast<char>(c);
  } else if (c < 0x800) {
    to += static_cast<char>(0xC0 | (c >> 6));
    to += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    to += static_cast<char>(0xE0 | (c >> 12));
    to += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    to += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    to += static_cast<char>(0xF0 | (c >> 18));
    to += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    to += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    to += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Characters that inserted text turns into paragraph breaks, as a typed break would be.
bool becomesBreak(char16_t c) { return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1; }

}  // namespace

PlainTextBuilder::PlainTextBuilder(QTextDocument& document) : document_(document), cursor_(&document) {
  cursor_.movePosition(QTextCursor::End);
  cursor_.beginEditBlock();
  pending_.reserve(2 * kPiece);
}

PlainTextBuilder::~PlainTextBuilder() {
  if (!finished_) cursor_.endEditBlock();
}

bool PlainTextBuilder::feed(std::string_view bytes) {
  if (form_ == Form::Unknown) {
    held_.append(bytes);
    if (static_cast<qsizetype>(held_.size()) < kHead) return true;
    const std::string head = std::move(held_);
    held_.clear();
    start(head);
    return flush(kPiece);
  }
  switch (form_) {
    case Form::Utf8: decodeUtf8(bytes, false); break;
    case Form::SingleByte: decodeSingleByte(bytes); break;
    default: decodeMarked(bytes, false); break;
  }
  return flush(kPiece);
}

bool PlainTextBuilder::finish() {
  if (form_ == Form::Unknown) {
    const std::string head = std::move(held_);
    held_.clear();
    start(head);
  }
  if (form_ == Form::Utf8) decodeUtf8({}, true);
  if (form_ == Form::Marked) decodeMarked({}, true);
  flush(0);
  cursor_.endEditBlock();
  finished_ = true;
  return going_ && TBusyProgress::Tick();
}

void PlainTextBuilder::start(std::string_view head) {
  const bool marked = PlainTextDecoder::startsWithWideBom(head) || head.substr(0, 3) == "\xEF\xBB\xBF";
  form_ = marked ? Form::Marked : Form::Utf8;
  if (marked) {
    decodeMarked(head, false);
  } else {
    decodeUtf8(head, false);
  }
}

// Whole sequences go to the text; a sequence cut by the block's end waits for the next block, and at the last
// block, like any invalid byte, turns the whole text into Windows-1251.
void PlainTextBuilder::decodeUtf8(std::string_view bytes, bool last) {
  std::string joined;
  if (!held_.empty()) {
    joined = std::move(held_) + std::string(bytes);
    held_.clear();
    bytes = joined;
  }
  units_.resize(static_cast<qsizetype>(bytes.size()));  // never more UTF-16 units than bytes
  char16_t* to = reinterpret_cast<char16_t*>(units_.data());
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = begin + bytes.size();
  const unsigned char* p = begin;
  bool invalid = false;
  while (p < end) {
    if (*p < 0x80) {
      *to++ = *p++;
      continue;
    }
    std::size_t length = 0;
    const Sequence sequence = rtf::Utf8::sequence(p, end, length);
    if (sequence == Sequence::Cut && !last) {
      held_.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
      break;
    }
    if (sequence != Sequence::Whole) {
      invalid = true;
      break;
    }
    char32_t c = *p & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3Fu);
    p += length;
    if (c >= 0x10000) {
      *to++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *to++ = static_cast<char16_t>(c);
    }
  }
  units_.truncate(to - reinterpret_cast<const char16_t*>(units_.constData()));
  take(units_);
  if (!invalid) return;
  readAgainAsSingleByte();
  decodeSingleByte(bytes.substr(static_cast<std::size_t>(p - begin)));
}

void PlainTextBuilder::decodeSingleByte(std::string_view bytes) {
  const char16_t* upper = rtf::CodePage::upperHalf(kCyrillicCodePage);
  units_.resize(static_cast<qsizetype>(bytes.size()));
  char16_t* to = reinterpret_cast<char16_t*>(units_.data());
  // Windows-1251 maps every byte to one character of the Basic Multilingual Plane.
  for (const char c : bytes) *to++ = static_cast<char16_t>(rtf::CodePage::decode(upper, static_cast<unsigned char>(c)));
  take(units_);
}

// Files with a byte-order mark are rare and seldom large: they are decoded whole, by Qt's decoders.
void PlainTextBuilder::decodeMarked(std::string_view bytes, bool last) {
  held_.append(bytes);
  if (!last) return;
  pending_ = PlainTextDecoder::decode(held_);
  held_ = std::string();
}

// Every byte taken as UTF-8 so far was valid, so the text made of it gives those bytes back, but for what
// `altered_` keeps; breaks are all alike to the decoding. The document's text is made again from them.
void PlainTextBuilder::readAgainAsSingleByte() {
  form_ = Form::SingleByte;
  flush(0);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(taken_) * 2);
  auto altered = altered_.cbegin();
  const auto original = [&](qsizetype position, char32_t shown) {
    while (altered != altered_.cend() && altered->first < position) ++altered;
    return altered != altered_.cend() && altered->first == position ? altered->second : shown;
  };
  for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    const qsizetype at = block.position();
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype position = at + i;
      char32_t c = text[i].unicode();
      if (QChar::isHighSurrogate(c) && i + 1 < text.size()) {
        c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        ++i;
      }
      appendUtf8(original(position, c), bytes);
    }
    if (block.next().isValid()) appendUtf8(original(at + text.size(), u'\n'), bytes);
  }
  altered_.clear();
  cursor_.movePosition(QTextCursor::Start);
  cursor_.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor_.removeSelectedText();
  taken_ = 0;
  const bool afterCr = afterCr_;
  afterCr_ = false;
  decodeSingleByte(bytes);
  afterCr_ = afterCr;
}

// Line breaks (CR LF, a lone CR, a lone LF) become '\n', also across blocks, and a NUL becomes U+FFFD.
void PlainTextBuilder::take(const QString& units) {
  const qsizetype from = pending_.size();
  pending_.resize(from + units.size());
  char16_t* to = reinterpret_cast<char16_t*>(pending_.data()) + from;
  const char16_t* const start = to;
  for (const QChar unit : units) {
    const char16_t c = unit.unicode();
    if (c == u'\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == u'\r';
    const qsizetype position = taken_ + (to - start);
    if (c == u'\r') {
      *to++ = u'\n';
    } else if (c == 0) {
      altered_.emplace_back(position, 0);
      *to++ = QChar::ReplacementCharacter;
    } else {
      if (becomesBreak(c)) altered_.emplace_back(position, c);
      *to++ = c;
    }
  }
  pending_.truncate(from + (to - start));
  taken_ += to - start;
}

// In pieces of kPiece, never between the two halves of a character, with the window living between them.
bool PlainTextBuilder::flush(qsizetype atLeast) {
  if (pending_.isEmpty() || pending_.size() < atLeast) return going_;
  if (pending_.size() <= 2 * kPiece) {
    cursor_.insertText(pending_);
    // Qt grows the document's text and tables by moving them to larger room, and the allocator keeps the room
    // left behind: handed back after each piece, the open's peak stays at what the document holds.
    ::malloc_trim(0);
    going_ = TBusyProgress::Tick() && going_;
  } else {
    for (qsizetype at = 0; at < pending_.size();) {
      qsizetype size = std::min(kPiece, pending_.size() - at);
      if (at + size < pending_.size() && pending_[at + size - 1].isHighSurrogate()) ++size;
      cursor_.insertText(pending_.sliced(at, size));
      at += size;
      going_ = TBusyProgress::Tick() && going_;
    }
    pending_ = QString();  // a text read whole gives its room back
  }
  pending_.resize(0);
  return going_;
}
