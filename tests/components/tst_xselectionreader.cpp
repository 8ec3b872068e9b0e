// Reading what another program offers on the X clipboard, on a private display, with xclip as the owner.
#include <QProcess>
#include <QtTest>
#include <string>

#include "components/XSelectionReader.h"
#include "tests/support/XSession.h"

namespace {
// Text that shows a torn or reordered transfer: every line numbered, Cyrillic and a character beyond the basic
// plane among ASCII.
std::string Lines(std::size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line) {
    text += std::to_string(line) + " Съешь же ещё этих мягких булок 𝄞 the quick brown fox\n";
  }
  return text;
}

class Owner {
 public:
  // xclip owns the clipboard with `bytes` as `target` until the object goes.
  bool Offer(const std::string& bytes, const QString& target) {
    xclip_.start("xclip", {"-quiet", "-selection", "clipboard", "-i", "-t", target});
    if (!xclip_.waitForStarted()) return false;
    xclip_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    xclip_.closeWriteChannel();
    // It owns the clipboard once it answers.
    return QTest::qWaitFor([] {
      std::string targets;
      return XSelectionReader().Read(nullptr, "CLIPBOARD", "TARGETS", targets) == XSelectionReader::Result::Done;
    }, kXTimeoutMs);
  }
  ~Owner() {
    xclip_.kill();
    xclip_.waitForFinished();
  }

 private:
  QProcess xclip_;
};
}  // namespace

class XSelectionReaderTest : public QObject {
  Q_OBJECT

 private slots:
  // A short text comes at once; a large one in pieces, collected in order.
  void readsWhatTheOwnerOffers_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("inPieces");
    QTest::newRow("a short text") << 200 << false;
    QTest::newRow("a large text") << (6 << 20) << true;
  }
  void readsWhatTheOwnerOffers() {
    QFETCH(int, size);
    QFETCH(bool, inPieces);
    const std::string text = Lines(static_cast<std::size_t>(size));
    Owner owner;
    QVERIFY(owner.Offer(text, "UTF8_STRING"));
    XSelectionReader reader;
    std::string bytes;
    QCOMPARE(reader.Read(nullptr, "CLIPBOARD", "UTF8_STRING", bytes), XSelectionReader::Result::Done);
    QCOMPARE(bytes.size(), text.size());
    QVERIFY(bytes == text);
    QCOMPARE(reader.InPieces(), inPieces);
    QCOMPARE(reader.Received(), std::uint64_t(text.size()));
  }

  void refusesWhatNobodyOwns() {
    std::string bytes = "left over";
    QCOMPARE(XSelectionReader().Read(nullptr, "SKRIPTA_NOBODY_OWNS_THIS", "UTF8_STRING", bytes),
             XSelectionReader::Result::Refused);
    QVERIFY(bytes.empty());
  }

  void aCancelledReadStops() {
    Owner owner;
    QVERIFY(owner.Offer(Lines(6 << 20), "UTF8_STRING"));
    XSelectionReader reader;
    reader.Cancel();
    std::string bytes;
    QCOMPARE(reader.Read(nullptr, "CLIPBOARD", "UTF8_STRING", bytes), XSelectionReader::Result::Cancelled);
  }

  void noDisplayFails() {
    std::string bytes;
    QCOMPARE(XSelectionReader().Read(":4711", "CLIPBOARD", "UTF8_STRING", bytes), XSelectionReader::Result::Failed);
  }
};

int main(int argc, char** argv) {
  return RunWithXSession<XSelectionReaderTest>(argc, argv);
}

#include "tst_xselectionreader.moc"
