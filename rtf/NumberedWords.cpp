#include "rtf/NumberedWords.h"

#include <vector>

#include "rtf/TokenHandler.h"
#include "rtf/Tokenizer.h"

namespace rtf {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where each word ends: the tokenizer reports a word while it reads the byte after it, so the text is fed a
// byte at a time and the offset of that byte is the word's end.
class WordFinder final : public TokenHandler {
 public:
  struct Found {
    std::size_t end;
    std::string name;
    int parameter;
    bool hasParameter;
  };
  explicit WordFinder(NumberedWords::IsWord isWord) : isWord_(isWord) {}
  std::size_t at = 0;
  std::vector<Found> found;

  void controlWord(std::string_view name, bool hasParameter, int parameter) override {
    if (isWord_(name)) found.push_back({at, std::string(name), parameter, hasParameter});
  }
  void groupOpen() override {}
  void groupClose() override {}
  void controlSymbol(char) override {}
  void hexBytes(std::string_view) override {}
  void text(std::string_view) override {}
  void binary(std::string_view) override {}

 private:
  NumberedWords::IsWord isWord_;
};

}  // namespace

bool NumberedWords::mayHold(std::string_view rtf, IsWord isWord) {
  for (std::size_t at = rtf.find('\\'); at != std::string_view::npos; at = rtf.find('\\', at + 1)) {
    std::size_t end = at + 1;
    while (end < rtf.size() && ((rtf[end] >= 'a' && rtf[end] <= 'z') || (rtf[end] >= 'A' && rtf[end] <= 'Z'))) ++end;
    if (isWord(rtf.substr(at + 1, end - at - 1))) return true;
  }
  return false;
}

std::string NumberedWords::renumbered(std::string_view rtf, IsWord isWord,
                                      const std::function<int(std::string_view, int)>& renumber) {
  if (!mayHold(rtf, isWord)) return std::string(rtf);
  WordFinder finder(isWord);
  Tokenizer tokenizer(finder);
  for (; finder.at < rtf.size(); ++finder.at) tokenizer.feed(rtf.substr(finder.at, 1));
  tokenizer.finish();
  std::string out;
  out.reserve(rtf.size() + finder.found.size() * 4);
  std::size_t copied = 0;
  for (const WordFinder::Found& word : finder.found) {
    // The word's number is the digits (and sign) just before its end; the delimiter after it stays.
    std::size_t start = word.end;
    if (word.hasParameter) {
      while (start > copied && isDigit(rtf[start - 1])) --start;
      if (start > copied && rtf[start - 1] == '-') --start;
    }
    out.append(rtf, copied, start - copied);
    out += std::to_string(renumber(word.name, word.hasParameter ? word.parameter : 0));
    copied = word.end;
  }
  out.append(rtf, copied);
  return out;
}

}  // namespace rtf
