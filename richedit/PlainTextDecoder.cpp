#include "richedit/PlainTextDecoder.h"

#include <QByteArray>
#include <QStringDecoder>

#include "rtf/CodePage.h"
#include "rtf/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr int kCyrillicCodePage = 1251;

// The length of the UTF-8 sequence that starts at `pos`, or 0 when none does (overlong forms, surrogates
// and values above U+10FFFF included).
std::size_t sequenceLength(std::string_view s, std::size_t pos) {
  const auto* begin = reinterpret_cast<const unsigned char*>(s.data());
  if (begin[pos] < 0x80) return 1;
  std::size_t length = 0;
  const rtf::Utf8::Sequence sequence = rtf::Utf8::sequence(begin + pos, begin + s.size(), length);
  return sequence == rtf::Utf8::Sequence::Whole ? length : 0;
}

}  // namespace

bool PlainTextDecoder::isUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    // Eight ASCII bytes at a time: most text is mostly ASCII.
    std::uint64_t word;
    if (pos + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + pos, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        pos += sizeof word;
        continue;
      }
    }
    const std::size_t n = sequenceLength(bytes, pos);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

namespace {
// Qt reads the mark of every Unicode form; a file with none is not taken for UTF-16 on a guess.
std::optional<QStringConverter::Encoding> markedEncoding(std::string_view bytes) {
  const auto head = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), 4)));
  const std::optional<QStringConverter::Encoding> found = QStringConverter::encodingForData(head);
  if (!found || (*found == QStringConverter::Utf8 && !head.startsWith("\xEF\xBB\xBF"))) return std::nullopt;
  return found;
}
}  // namespace

bool PlainTextDecoder::startsWithWideBom(std::string_view head) {
  const std::optional<QStringConverter::Encoding> found = markedEncoding(head);
  return found && *found != QStringConverter::Utf8;
}

QString PlainTextDecoder::decode(std::string_view bytes) {
  if (const std::optional<QStringConverter::Encoding> marked = markedEncoding(bytes)) {
    return normalizeBreaks(decodeMarked(*marked, bytes));
  }
  QString text;
  if (decodeValidUtf8(bytes, text)) return text;
  return normalizeBreaks(decode1251(bytes));
}

// Validation, decoding and the making of line breaks and NULs in one pass, as isUtf8, QString::fromUtf8
// and normalizeBreaks would do them one after the other. False at the first byte that is no valid UTF-8.
bool PlainTextDecoder::decodeValidUtf8(std::string_view bytes, QString& text) {
  text.resize(static_cast<qsizetype>(bytes.size()));  // never more UTF-16 units than bytes
  char16_t* to = reinterpret_cast<char16_t*>(text.data());
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = begin + bytes.size();
  for (const unsigned char* p = begin; p < end;) {
    const unsigned lead = *p;
    if (lead < 0x80) {
      ++p;
      if (lead == '\r') {
        *to++ = u'\n';
        if (p < end && *p == '\n') ++p;
      } else {
        *to++ = lead == 0 ? char16_t{QChar::ReplacementCharacter} : static_cast<char16_t>(lead);
      }
      continue;
    }
    const std::size_t length = sequenceLength(bytes, static_cast<std::size_t>(p - begin));
    if (length == 0) return false;
    char32_t c = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3Fu);
    p += length;
    if (c >= 0x10000) {
      *to++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *to++ = static_cast<char16_t>(c);
    }
  }
  text.truncate(to - reinterpret_cast<const char16_t*>(text.constData()));
  return true;
}

// The mark is dropped. Without kept state a last character cut short is a broken one as well. Qt lets a lone
// UTF-16 surrogate through; it is a broken character too, and no other form of text could hold it.
QString PlainTextDecoder::decodeMarked(QStringConverter::Encoding encoding, std::string_view bytes) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

QString PlainTextDecoder::decode1251(std::string_view bytes) {
  const char16_t* upper = rtf::CodePage::upperHalf(kCyrillicCodePage);
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* to = out.data();
  for (const char c : bytes) {
    // Windows-1251 maps every byte to one character of the Basic Multilingual Plane.
    *to++ = QChar(static_cast<char16_t>(rtf::CodePage::decode(upper, static_cast<unsigned char>(c))));
  }
  return out;
}

QString PlainTextDecoder::normalizeBreaks(const QString& text) {
  // One pass into a buffer of the full size, cut to what it holds: the text only ever shrinks.
  QString out(text.size(), Qt::Uninitialized);
  const QChar* from = text.constData();
  const QChar* const end = from + text.size();
  QChar* to = out.data();
  while (from < end) {
    const QChar c = *from++;
    if (c == u'\r') {
      *to++ = u'\n';
      if (from < end && *from == u'\n') ++from;
    } else if (c == u'\0') {
      *to++ = QChar::ReplacementCharacter;
    } else {
      *to++ = c;
    }
  }
  out.truncate(to - out.constData());
  return out;
}
