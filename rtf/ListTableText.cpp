/*
 * Reads and edits list tables as RTF text, without building a model of them. A small tokenizer
 * walks the text and hands tokens to callbacks that track brace depth and stop it early. The
 * lookups find a table's kind, its entries and the numbers in them. The editing functions build
 * new strings, and withEntries passes its result through TokenRecorder. The views returned by
 * entries() point into the caller's table, which must outlive them.
 */
#include "rtf/ListTableText.h"

#include <charconv>
#include <functional>

#include "rtf/TokenRecorder.h"

namespace rtf {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One token of RTF text: a control word with its number, a control symbol, a brace or a run of text.
struct Token {
  enum Type { Word, Symbol, Open, Close, Text } type;
  std::size_t start, end;  // of the whole token, the delimiting space of a word included
  std::string_view name;
  std::size_t numberStart = 0, numberEnd = 0;  // of a word's number; equal when it has none
};

// Calls `each` for the tokens of `rtf` in order, until it returns false.
void forEachToken(std::string_view rtf, const std::function<bool(const Token&)>& each) {
  // Each branch below takes at least one byte, so the walk ends even on broken text such as a lone
  // backslash at the end.
  std::size_t at = 0;
  while (at < rtf.size()) {
    Token token{Token::Text, at, at, {}};
    const char c = rtf[at];
    if (c == '{' || c == '}') {
      token.type = c == '{' ? Token::Open : Token::Close;
      token.end = at + 1;
    } else if (c == '\\' && at + 1 < rtf.size() && isLetter(rtf[at + 1])) {
      std::size_t end = at + 1;
      while (end < rtf.size() && isLetter(rtf[end])) ++end;
      token.type = Token::Word;
      token.name = rtf.substr(at + 1, end - at - 1);
      token.numberStart = end;
      if (end < rtf.size() && rtf[end] == '-') ++end;
      while (end < rtf.size() && isDigit(rtf[end])) ++end;
      token.numberEnd = end;
      // A minus without digits is no number: the range becomes empty again, and number() gives -1.
      if (token.numberEnd == token.numberStart + 1 && rtf[token.numberStart] == '-') token.numberEnd = token.numberStart;
      if (end < rtf.size() && rtf[end] == ' ') ++end;
      token.end = end;
    } else if (c == '\\') {
      token.type = Token::Symbol;
      // \'xx takes four bytes and other symbols two, cut at the end of the text. An escaped brace
      // such as \} is thus a symbol and does not change the depth.
      token.end = std::min(rtf.size(), at + (at + 1 < rtf.size() && rtf[at + 1] == '\'' ? 4 : 2));
    } else {
      std::size_t end = at;
      while (end < rtf.size() && rtf[end] != '\\' && rtf[end] != '{' && rtf[end] != '}') ++end;
      token.end = end;
    }
    at = token.end;
    if (!each(token)) return;
  }
}

// The word `word` of the entry's own level: the token, or none (type Text).
Token ownWord(std::string_view entry, std::string_view word) {
  Token found{Token::Text, 0, 0, {}};
  int depth = 0;
  // Depth 1 is inside the entry's own brace. In {\list{\listlevel\levelnfc0}\listid5}, \levelnfc
  // stands at depth 2 and is passed over, while \listid matches. The walk stops at the first
  // match.
  forEachToken(entry, [&](const Token& token) {
    if (token.type == Token::Open) ++depth;
    else if (token.type == Token::Close) --depth;
    else if (token.type == Token::Word && depth == 1 && token.name == word) found = token;
    return found.type != Token::Word && depth >= 0;
  });
  return found;
}

// The first word of the group that starts at the text's start, and whether "\*" came before it.
std::string_view firstWord(std::string_view group) {
  std::string_view name;
  bool first = true;
  // The text must open with a brace, and only \* may stand before the word: {\*\listtable gives
  // "listtable", while plain text in between leaves the name empty.
  forEachToken(group, [&](const Token& token) {
    if (first) {
      first = false;
      return token.type == Token::Open;
    }
    if (token.type == Token::Word) name = token.name;
    return token.type == Token::Symbol && group.substr(token.start, token.end - token.start) == "\\*";
  });
  return name;
}

}  // namespace

ListTableText::Kind ListTableText::kind(std::string_view group) {
  const std::string_view word = firstWord(group);
  if (word == "listtable") return Kind::Lists;
  if (word == "listoverridetable") return Kind::Overrides;
  return Kind::None;
}

std::vector<std::string_view> ListTableText::entries(std::string_view table) {
  std::vector<std::string_view> out;
  const std::string_view entryWord = kind(table) == Kind::Lists ? "list" : "listoverride";
  int depth = 0;
  std::size_t start = 0;
  forEachToken(table, [&](const Token& token) {
    // The table's brace makes depth 1 and an entry's brace depth 2; groups inside an entry go
    // deeper and leave `start` alone. The close is compared before the decrement, so it matches
    // the brace that set `start`. An entry that never closes is not returned.
    if (token.type == Token::Open && ++depth == 2) start = token.start;
    if (token.type == Token::Close && depth-- == 2) {
      const std::string_view entry = table.substr(start, token.end - start);
      if (firstWord(entry) == entryWord) out.push_back(entry);
    }
    // Ends at the table's own closing brace, or at once when the text does not begin with a brace.
    return depth > 0;
  });
  return out;
}

int ListTableText::number(std::string_view entry, std::string_view word) {
  const Token found = ownWord(entry, word);
  if (found.type != Token::Word || found.numberEnd == found.numberStart) return -1;
  int value = 0;
  // The range may hold a minus, which from_chars accepts. A number too large for int gives -1,
  // like a missing one.
  const auto [end, error] = std::from_chars(entry.data() + found.numberStart, entry.data() + found.numberEnd, value);
  return error == std::errc() ? value : -1;
}

std::string ListTableText::withNumber(std::string_view entry, std::string_view word, int value) {
  const Token found = ownWord(entry, word);
  if (found.type != Token::Word) return std::string(entry);
  // For a word without a number both offsets are the end of its name, so the value is inserted
  // there: \ls with 5 becomes \ls5, and a space after it stays.
  std::string out(entry.substr(0, found.numberStart));
  out += std::to_string(value);
  out += entry.substr(found.numberEnd);
  return out;
}

std::string ListTableText::withEntries(std::string_view table, Kind kind, const std::vector<std::string>& added) {
  std::string out;
  if (table.empty()) out = kind == Kind::Lists ? "{\\*\\listtable}" : "{\\*\\listoverridetable}";
  else out = table;
  std::string entries;
  for (const std::string& entry : added) entries += entry;
  // The last brace closes the table, so new entries land inside it, after the old ones:
  // {\*\listtable} with {\list\listid7} becomes {\*\listtable{\list\listid7}}. Text without a
  // closing brace gets them at its end.
  const std::size_t close = out.rfind('}');
  out.insert(close == std::string::npos ? out.size() : close, entries);
  return TokenRecorder::recorded(out);
}

}  // namespace rtf
