#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rtf/Format.h"

namespace rtf {

// The fonts of \fonttbl: their names, what the table says of them, and the code pages their \'xx and raw bytes
// are in.
class FontTable {
 public:
  // The words of one entry, in the order they come.
  void beginEntry(int number);     // \fN
  void setCharset(int charset);    // \fcharsetN
  void setCodePage(int codePage);  // \cpgN
  void setFamily(FontFamily family);  // \fnil, \froman, ...
  void setPitch(int pitch);           // \fprqN
  // The document's \ansicpg, which entries without a page of their own are in.
  void setAnsiCodePage(int codePage);
  // Characters of \*\falt, and hex digits of \*\panose.
  void appendToAlternative(char32_t c);
  void appendToPanose(std::string_view text);
  // A character of the name; UTF-16 surrogate pairs (from \uN) are joined, and a lone half is U+FFFD.
  void appendToName(char32_t c);
  void endName();  // ';'

  // The code page of the entry being defined, or of font `number`; `ansiCodePage` when it has none.
  int entryCodePage(int ansiCodePage) const { return codePage(entry_, ansiCodePage); }
  int codePage(int number, int ansiCodePage) const;
  // The name of font `number`, or nullptr for a font the table does not hold.
  const std::string* name(int number) const;
  // What the table says of font `number`; nullptr for a font the table does not hold.
  const FontTraits* traits(int number) const;
  // The entries that have a name, by number.
  std::map<int, rtf::Font> named() const;
  // Changes whenever the table does, so that what was resolved against it can be kept until then.
  long long version() const { return version_; }

 private:
  struct Font {
    std::string name;
    FontTraits traits;
    int codePage = 0;    // 0: the document's \ansicpg
    bool codePageNamed = false;  // by \cpg, which outweighs \fcharset in either order
    bool named = false;  // the name has ended with ';'
    int spaces = 0;      // spaces held back: a name never begins or ends with one, ended by ';' or not
  };

  void append(Font& font, char32_t c);
  void resolveCodePage(Font& font) const;

  std::unordered_map<int, Font> fonts_;
  int entry_ = 0;
  char32_t highSurrogate_ = 0;
  long long version_ = 0;
  int ansiCodePage_ = 1252;
};

}  // namespace rtf
