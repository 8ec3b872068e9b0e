// Writes a benchmark input to stdout: "prose" (LibreOffice-shaped RTF of Russian and English prose),
// "formatted" (RTF with a style change every few words) or "text" (the prose as UTF-8 plain text).
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Words may hold only ASCII and the Cyrillic letters that cp1251() below knows; any other letter
// would be written as a question mark in the RTF.
const std::vector<std::string_view> kRussian = {
    "в",         "и",          "не",     "на",        "что",     "он",     "она",     "это",        "был",
    "когда",     "город",      "дорога", "время",     "человек", "сказал", "вечером", "старый",     "дом",
    "окно",      "свет",       "тихо",   "снова",     "река",    "берег",  "письмо",  "ответ",      "никогда",
    "сегодня",   "утром",      "работа", "книга",     "слово",   "мысль",  "взгляд",  "дверь",      "улица",
    "ветер",     "зима",       "весна",  "лето",      "осень",   "друг",   "жизнь",   "история",    "неожиданно",
    "задумчиво", "прекрасный", "Москва", "Петербург", "Анна",    "Иван",   "ёлка",    "объявление", "съезд",
    "щедрый",    "юность",     "яблоко"};
const std::vector<std::string_view> kEnglish = {
    "the",     "and",    "of",      "to",      "in",       "was",       "he",     "she",    "it",     "that",
    "house",   "river",  "morning", "evening", "letter",   "answer",    "never",  "today",  "window", "light",
    "quietly", "again",  "road",    "time",    "people",   "said",      "old",    "city",   "winter", "spring",
    "summer",  "friend", "life",    "story",   "suddenly", "beautiful", "London", "Oxford", "Mary",   "John",
    "thought", "door",   "street",  "wind",    "book",     "word",      "work"};

// A linear congruential generator with a fixed seed: each run of the program yields the same
// bytes, so timings taken at different times compare like with like. Changing the seed, the
// constants or the order of the draws changes the inputs.
class Random {
 public:
  std::uint32_t next() {
    // The multiplication wraps modulo 2^64, as unsigned arithmetic defines.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // Keeps the upper 31 bits, because the low bits of such a generator repeat after short
    // periods.
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // Gives 0 to n - 1; n must not be 0.
  std::size_t below(std::size_t n) { return next() % n; }

 private:
  std::uint64_t state_ = 20260101;
};

// A paragraph of 40 to 140 words, Russian or English.
std::string paragraph(Random& random, bool russian) {
  const auto& words = russian ? kRussian : kEnglish;
  // below(100) is at most 99, so the count runs from 40 to 139.
  const std::size_t count = 40 + random.below(100);
  std::string out;
  bool capital = true;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word(words[random.below(words.size())]);
    // Only English sentences get a capital: 'a' (97) becomes 'A' (65). A Russian word starts with
    // the first byte of a two-byte letter, which this subtraction would spoil.
    if (capital && !russian && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
    capital = false;
    out += word;
    // Drawn for the last word too, though the full stop is then fixed. Otherwise one word in 16
    // gets a comma and one in 16 ends the sentence; a dash follows only in Russian, and in English
    // that draw gives a plain space.
    const std::size_t mark = random.below(16);
    if (i + 1 == count)
      out += ".";
    else if (mark == 0)
      out += ", ";
    else if (mark == 1) {
      out += ". ";
      capital = true;
    } else if (mark == 2 && russian)
      out += " — ";
    else
      out += " ";
  }
  return out;
}

// Reads one UTF-8 character of one to three bytes and moves `i` past it. The text must be well
// formed and without four-byte characters, as nothing is checked. For example, D0 B6 gives (0x10
// << 6) | 0x36 = 0x436, and the dash E2 80 94 gives 0x2014.
char32_t decode(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return s[i++];
  if (b < 0xE0) {
    const char32_t c = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
    i += 2;
    return c;
  }
  const char32_t c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
  i += 3;
  return c;
}

// The letters from U+0410 to U+044F lie in the same order in Windows-1251 from 0xC0 on, so a shift
// is enough: 0x436 becomes 0x26 + 0xC0 = 0xE6. The two forms of ё and the dash lie elsewhere and
// are mapped one by one.
int cp1251(char32_t c) {
  if (c >= 0x410 && c <= 0x44F) return static_cast<int>(c - 0x410 + 0xC0);
  if (c == 0x401) return 0xA8;
  if (c == 0x451) return 0xB8;
  if (c == 0x2014) return 0x97;
  return '?';
}

// As LibreOffice writes text: ASCII as itself, anything else as \uN with the Windows-1251 byte as fallback.
void appendLibreOfficeText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = decode(text, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buffer[24];
      std::snprintf(buffer, sizeof buffer, "\\u%u\\'%02x", static_cast<unsigned>(c), cp1251(c));
      out += buffer;
    }
  }
}

// Measured on the plain text; the RTF made from it is several times larger because of the escapes.
constexpr std::size_t kProseTextBytes = 10 * 1000 * 1000;

// Starts a new generator at each call, so the RTF and the plain-text input hold the same
// paragraphs and their timings can be compared.
std::vector<std::string> prose() {
  Random random;
  std::vector<std::string> paragraphs;
  std::size_t total = 0;
  while (total < kProseTextBytes) {
    // One paragraph in eight is English.
    paragraphs.push_back(paragraph(random, random.below(8) != 0));
    // The added byte is the line break that writeText puts after each paragraph.
    total += paragraphs.back().size() + 1;
  }
  return paragraphs;
}

void writeProseRtf() {
  std::string out =
      "{\\rtf1\\ansi\\deff4\\adeflang1025\r\n"
      "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"
      "{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset204 Liberation Serif{\\*\\falt Times New "
      "Roman};}{\\f4\\froman\\fprq2\\fcharset0 Liberation Serif{\\*\\falt Times New Roman};}}\r\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green0\\blue128;}\r\n"
      "{\\stylesheet{\\s0\\snext0\\hich\\af5\\dbch\\af6\\langfe2052\\dbch\\af7\\alang1081\\loch\\f4\\fs24\\lang1049 "
      "Normal;}{\\s15\\sbasedon0\\snext16\\sb240\\sa120\\keepn Heading;}{\\s16\\sbasedon0\\snext16\\sl276\\slmult1"
      "\\sb0\\sa140 Text Body;}}\r\n"
      "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
      "{\\info{\\creatim\\yr2026\\mo1\\dy1\\hr12\\min0}{\\revtim\\yr2026\\mo1\\dy1\\hr12\\min0}}"
      "\\deftab709\r\n\\hyphauto1\\viewscale100\\formshade\\nobrkwrptbl\\paperh16838\\paperw11906\\margl1134"
      "\\margr1134\\margt1134\\margb1134\\sectd\\sbknone\\pgndec\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906"
      "\\pghsxn16838\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont"
      "\\ftnnar\\aenddoc\\aftnrstcont\\aftnstart1\\aftnnrlc\r\n";
  for (const std::string& p : prose()) {
    // \pard and \plain reset the formatting, so every paragraph states all of its own again, and
    // the reader has to work through it each time.
    out +=
        "{\\*\\pgdscno0}\\pard\\plain \\s16\\sl276\\slmult1\\sb0\\sa140\\ql\\widctlpar\\hyphpar0\\ltrpar\\cf1"
        "\\kerning1\\dbch\\af8\\langfe2052\\dbch\\af9\\afs24\\alang1081\\loch\\f3\\hich\\af3\\fs24\\lang1049"
        "{\\rtlch \\ltrch\\loch\r\n";
    appendLibreOfficeText(out, p);
    out += "}\r\n\\par ";
    // Written out at each mebibyte, so that memory does not grow with the whole file.
    if (out.size() > (1u << 20)) {
      std::cout << out;
      out.clear();
    }
  }
  // Closes the group opened by the header's first brace.
  out += "}";
  std::cout << out;
}

// Runs of one to four words, each in its own group with its own style, as editors write heavy formatting.
void writeFormattedRtf() {
  Random random;
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
      "{\\f1\\fswiss\\fcharset204 Arial;}{\\f2\\fmodern\\fcharset204 Courier New;}}\r\n"
      "{\\colortbl;\\red192\\green0\\blue0;\\red0\\green112\\blue192;\\red0\\green176\\blue80;\\red255\\green255"
      "\\blue0;}\r\n";
  // The numbers refer to the tables in the header: \f1 and \f2 to its fonts, \cf1 to \highlight4
  // to its colours, counted after the empty first entry. A change there must be followed here. The
  // empty entry leaves a run in the paragraph's plain style.
  static const char* const styles[] = {"\\b",      "\\i",     "\\ul",       "\\b\\i", "\\cf1",
                                       "\\cf2\\i", "\\f1",    "\\f2\\fs20", "\\fs32", "\\highlight4",
                                       "\\strike", "\\super", "\\cf3\\b",   ""};
  std::size_t total = 0;
  while (total < 20 * 1000 * 1000) {
    const bool russian = random.below(2) == 0;
    const auto& words = russian ? kRussian : kEnglish;
    std::string p = "\\pard\\sa120";
    p += random.below(4) == 0 ? "\\qj " : " ";
    const std::size_t runs = 10 + random.below(40);
    for (std::size_t r = 0; r < runs; ++r) {
      p += "{";
      p += styles[random.below(std::size(styles))];
      // The space ends the control word, so that the run's first letters are not read as part of
      // it.
      p += " ";
      const std::size_t n = 1 + random.below(4);
      std::string text;
      for (std::size_t w = 0; w < n; ++w) {
        text += words[random.below(words.size())];
        text += ' ';
      }
      for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decode(text, i);
        if (c < 0x80) {
          p += static_cast<char>(c);
        } else {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\'%02x", cp1251(c));
          p += buffer;
        }
      }
      p += "}";
      // Breaks the source after every sixth run. RTF readers ignore raw line breaks, so the text
      // is not affected.
      if (r % 6 == 5) p += "\r\n";
    }
    p += "\\par\r\n";
    // Counts the paragraphs without the header, and the file ends with the paragraph that reaches
    // the limit.
    total += p.size();
    out += p;
    if (out.size() > (1u << 20)) {
      std::cout << out;
      out.clear();
    }
  }
  out += "}";
  std::cout << out;
}

void writeText() {
  for (const std::string& p : prose()) std::cout << p << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before any output. It frees std::cout from keeping step with C's stdout, which
  // speeds up the large writes.
  std::ios::sync_with_stdio(false);
  // Without an argument this is empty, matches no name and ends in the usage message.
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what == "prose")
    writeProseRtf();
  else if (what == "formatted")
    writeFormattedRtf();
  else if (what == "text")
    writeText();
  else {
    std::cerr << "usage: bench_rtf_make_inputs prose|formatted|text\n";
    return 2;
  }
  return 0;
}
