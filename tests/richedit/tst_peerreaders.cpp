#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "StreamHelpers.h"

// Other programs read what we write: their text of our RTF is ours.
class PeerReadersTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void othersReadOurText_data();
  void othersReadOurText();

 private:
  QString run(const QString& program, const QStringList& arguments);
  QTemporaryDir dir_;
};

namespace {

// unrtf 0.21 drops the rest of the word after the fallback character of a \uN, so characters outside
// Windows-1251 stand before a space here; Cyrillic letters are written as \'xx and need no such care.
const QStringList kCyrillic = {
    QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю."),
    QString::fromUtf8("Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства."),
    QString::fromUtf8("Ёлка №1 — «кавычки» и улыбка 😀 и смайлик 😃 в конце"),
    QString::fromUtf8("Mixed: English and русский, 100% {braces} \\backslash"),
};

const QStringList kLatin = {"Plain English text in two paragraphs,", "with a line of bold and italic words."};

// Every second word bold, every third italic, so that formatting changes all through the text.
void fill(QTextDocument& document, const QStringList& paragraphs) {
  QTextCursor cursor(&document);
  int word = 0;
  for (int p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) cursor.insertBlock();
    const QStringList words = paragraphs[p].split(' ');
    for (int w = 0; w < words.size(); ++w, ++word) {
      QTextCharFormat format;
      format.setFontWeight(word % 2 ? QFont::Bold : QFont::Normal);
      format.setFontItalic(word % 3 == 0);
      cursor.insertText(words[w] + (w + 1 < words.size() ? " " : ""), format);
    }
  }
}

QString normalized(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split('\n')) {
    const QString simple = line.simplified();
    if (!simple.isEmpty()) lines << simple;
  }
  return lines.join('\n');
}

// unrtf --text starts with comment lines ("###") and a rule of dashes before the body.
QString unrtfTextBody(const QString& output) {
  const qsizetype rule = output.indexOf("-----------------\n");
  return rule < 0 ? output : output.mid(rule + 18);
}

QString htmlText(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText();
}

}  // namespace

void PeerReadersTest::initTestCase() {
  QVERIFY(dir_.isValid());
  for (const char* program : {"unrtf", "abiword"})
    QVERIFY2(!QStandardPaths::findExecutable(program).isEmpty(),
             qPrintable(QString("%1 is missing: tools/deps.sh test installs it").arg(program)));
}

QString PeerReadersTest::run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(dir_.path());
  // AbiWord keeps settings in the home folder: give it one of its own, wherever the test runs.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", dir_.path());
  environment.remove("DISPLAY");
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    qWarning().noquote() << program << arguments << process.readAllStandardError();
    return "<failed>";
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

void PeerReadersTest::othersReadOurText_data() {
  QTest::addColumn<QString>("reader");
  QTest::addColumn<QStringList>("paragraphs");
  // unrtf's text output knows no character beyond ASCII ("?" even for LibreOffice's Cyrillic); its HTML
  // output gives every character, as numeric references.
  QTest::newRow("unrtf --text, English") << "unrtf --text" << kLatin;
  QTest::newRow("unrtf --html, Cyrillic and beyond") << "unrtf --html" << kCyrillic;
  QTest::newRow("abiword --to=txt, English") << "abiword" << kLatin;
  QTest::newRow("abiword --to=txt, Cyrillic and beyond") << "abiword" << kCyrillic;
}

void PeerReadersTest::othersReadOurText() {
  QFETCH(QString, reader);
  QFETCH(QStringList, paragraphs);
  QTextDocument document;
  fill(document, paragraphs);
  const QString rtfPath = dir_.filePath("ours.rtf");
  {
    QFile file(rtfPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(StreamHelpers::streamOut(document));
  }
  QTextEdit ours;
  QCOMPARE(StreamHelpers::streamIn(ours, TStreamFormat::RichText, StreamHelpers::readFile(rtfPath)), int(esOk));
  const QString expected = normalized(ours.toPlainText());
  QCOMPARE(expected, normalized(paragraphs.join('\n')));

  QString theirs;
  if (reader == "unrtf --text") {
    theirs = unrtfTextBody(run("unrtf", {"--text", rtfPath}));
  } else if (reader == "unrtf --html") {
    theirs = htmlText(run("unrtf", {"--html", rtfPath}));
  } else {
    const QString txtPath = dir_.filePath("theirs.txt");
    QFile::remove(txtPath);
    run("abiword", {"--to=txt", "-o", txtPath, rtfPath});
    theirs = QString::fromUtf8(StreamHelpers::readFile(txtPath));
  }
  QCOMPARE(normalized(theirs), expected);
}

QTEST_MAIN(PeerReadersTest)
#include "tst_peerreaders.moc"
