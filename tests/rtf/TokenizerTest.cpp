/*
 * Checks how rtf::Tokenizer cuts RTF bytes into tokens. Each test hands the tokenizer a handler
 * that spells the calls it gets into one string, feeds the input, calls finish and only then reads
 * the spelling. The table test compares that spelling with a written one. The split test feeds one
 * input whole, in two parts and byte by byte, and wants the same spelling from each.
 */
#include <QTest>
#include <string>

#include "rtf/Tokenizer.h"

namespace {

// Spells the tokens out as one string; adjacent text (and adjacent binary data) is merged, so that the
// spelling does not depend on how the input was split.
class Spelling final : public rtf::TokenHandler {
 public:
  void groupOpen() override { put("{"); }
  void groupClose() override { put("}"); }
  void controlWord(std::string_view name, bool hasParameter, int parameter) override {
    put("\\" + std::string(name) + (hasParameter ? std::to_string(parameter) : ""));
  }
  void controlSymbol(char symbol) override { put(std::string("\\") + symbol); }
  void hexBytes(std::string_view bytes) override {
    // Going through unsigned char spells byte E9 as x233; a signed char would give a negative
    // number.
    for (unsigned char b : bytes) put("x" + std::to_string(b));
  }
  void text(std::string_view bytes) override { run('T', bytes); }
  void binary(std::string_view bytes) override { run('B', bytes); }

  // Closes the last run first, or text at the end of the input would be missing from the result.
  std::string spelled() {
    close();
    return out_;
  }

 private:
  void put(const std::string& token) {
    close();
    out_ += token + " ";
  }
  // A run grows while its kind stays the same. Text followed by binary data closes the T run and
  // opens a B run.
  void run(char kind, std::string_view bytes) {
    if (runKind_ != kind) close();
    runKind_ = kind;
    run_ += bytes;
  }
  // Kind 0 means that no run is open, so two tokens in a row get no empty T() between them.
  void close() {
    if (!runKind_) return;
    out_ += std::string(1, runKind_) + "(" + run_ + ") ";
    runKind_ = 0;
    run_.clear();
  }
  std::string out_;
  std::string run_;
  char runKind_ = 0;
};

std::string spell(const std::string& input) {
  Spelling spelling;
  rtf::Tokenizer tokenizer(spelling);
  tokenizer.feed(input);
  tokenizer.finish();
  return spelling.spelled();
}

}  // namespace

class TokenizerTest : public QObject {
  Q_OBJECT
 private slots:
  void tokens_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("tokens");
    QTest::newRow("group and word") << QByteArray("{\\b x}") << QByteArray("{ \\b T(x) } ");
    QTest::newRow("parameter and space delimiter") << QByteArray("\\fs24 a") << QByteArray("\\fs24 T(a) ");
    QTest::newRow("negative parameter") << QByteArray("\\u-3?") << QByteArray("\\u-3 T(?) ");
    QTest::newRow("only one space is the delimiter") << QByteArray("\\b  a") << QByteArray("\\b T( a) ");
    QTest::newRow("non-letter delimiter is text") << QByteArray("\\b;") << QByteArray("\\b T(;) ");
    QTest::newRow("hex") << QByteArray("\\'e9\\'C0") << QByteArray("x233 x192 ");
    // Only the \' is lost; the two characters after it go on as text.
    QTest::newRow("malformed hex is dropped") << QByteArray("\\'zq") << QByteArray("T(zq) ");
    QTest::newRow("symbols") << QByteArray("\\*\\~\\{") << QByteArray("\\* \\~ \\{ ");
    QTest::newRow("escaped newline is a paragraph") << QByteArray("a\\\nb") << QByteArray("T(a) \\par T(b) ");
    QTest::newRow("CR and LF are ignored") << QByteArray("a\r\nb\n") << QByteArray("T(ab) ");
    // The three bytes after the delimiter are data whatever they are, so this brace and backslash
    // open no group and start no word.
    QTest::newRow("binary") << QByteArray("\\bin3 {\\}x") << QByteArray("\\bin3 B({\\}) T(x) ");
    QTest::newRow("binary without delimiter space") << QByteArray("\\bin2}}x") << QByteArray("\\bin2 B(}}) T(x) ");
    QTest::newRow("bin0 has no data") << QByteArray("\\bin0 {") << QByteArray("\\bin0 { ");
    QTest::newRow("parameter clamped high") << QByteArray("\\li99999999999999999999 ") << QByteArray("\\li2147483647 ");
    QTest::newRow("parameter clamped low")
        << QByteArray("\\li-99999999999999999999 ") << QByteArray("\\li-2147483648 ");
    QTest::newRow("name of 32 letters") << QByteArray("\\" + QByteArray(32, 'a'))
                                        << QByteArray("\\" + QByteArray(32, 'a') + " ");
    // The name is cut to 33 letters, one more than the longest accepted, so it cannot be mistaken
    // for a word that fits. Its parameter is still read.
    QTest::newRow("longer name matches no word")
        << QByteArray("\\" + QByteArray(40, 'a') + "1 b") << QByteArray("\\" + QByteArray(33, 'a') + "1 T(b) ");
    QTest::newRow("word at the end of input") << QByteArray("\\par") << QByteArray("\\par ");
    QTest::newRow("unfinished hex at the end") << QByteArray("a\\'e") << QByteArray("T(a) ");
  }
  void tokens() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, tokens);
    QCOMPARE(QByteArray::fromStdString(spell(input.toStdString())), tokens);
  }

  void splitAnywhereGivesTheSameTokens() {
    const std::string input =
        "{\\rtf1\\ansi\\fs-24 a\\'e9b\\u1090\\'f2{\\*\\x y}\\bin4 {}\\\\z\\par\\\n\\" + std::string(40, 'q') + " end}";
    const std::string whole = spell(input);
    // The cut runs up to and including the input's size, so an empty first part and an empty
    // second part are tried too.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      Spelling spelling;
      rtf::Tokenizer tokenizer(spelling);
      tokenizer.feed(input.substr(0, cut));
      tokenizer.feed(input.substr(cut));
      tokenizer.finish();
      QCOMPARE(spelling.spelled(), whole);
    }
    Spelling spelling;
    rtf::Tokenizer tokenizer(spelling);
    for (char c : input) tokenizer.feed(std::string_view(&c, 1));
    tokenizer.finish();
    QCOMPARE(spelling.spelled(), whole);
  }
};

QTEST_APPLESS_MAIN(TokenizerTest)
#include "TokenizerTest.moc"
