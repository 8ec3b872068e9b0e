/*
 * Tests two small conversions: shortcuts between key events, numbers and text, and hints split
 * into a short and a long part. A shortcut is one number with the key in its low bits plus 0x2000
 * for Shift, 0x4000 for Ctrl and 0x8000 for Alt, so Ctrl+N is 16384 + 78 = 16462. Zero means no
 * shortcut and gives an empty text.
 */
#include <QKeyEvent>
#include <QtTest>

#include "components/Hint.h"
#include "components/ShortCut.h"

class ShortCutTest : public QObject {
  Q_OBJECT

 private slots:
  void text_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+N") << 16462 << "Ctrl+N";
    QTest::newRow("Ctrl+O") << 16463 << "Ctrl+O";
    QTest::newRow("Ctrl+S") << 16467 << "Ctrl+S";
    QTest::newRow("Ctrl+X") << 16472 << "Ctrl+X";
    QTest::newRow("Ctrl+C") << 16451 << "Ctrl+C";
    QTest::newRow("Ctrl+V") << 16470 << "Ctrl+V";
    // Modifiers are written as Shift, Ctrl, Alt, whatever the size of their bits.
    QTest::newRow("modifier order") << (0x8000 | 0x4000 | 0x2000 | 'A') << "Shift+Ctrl+Alt+A";
    QTest::newRow("digit") << (0x8000 | '5') << "Alt+5";
    QTest::newRow("function key") << 0x7B << "F12";
    QTest::newRow("named key") << (0x2000 | 0x2E) << "Shift+Del";
    QTest::newRow("no key") << 0 << "";
  }
  void text() {
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ShortCut::ToText(static_cast<TShortCut>(value))), text);
  }

  // 0x6070 is Ctrl (0x4000) plus Shift (0x2000) plus 0x70 for F1. With a Russian layout Qt reports
  // the Cyrillic letter, and the result must be the Latin key in the same place. A modifier
  // pressed alone is no shortcut and gives 0.
  void fromKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("value");
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << 16462;
    QTest::newRow("Ctrl+Shift+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0x6070;
    QTest::newRow("Russian layout Ctrl+Ч is Ctrl+X") << 0x0427 << int(Qt::ControlModifier) << 16472;
    QTest::newRow("Russian layout Ctrl+М is Ctrl+V") << 0x041C << int(Qt::ControlModifier) << 16470;
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 0;
  }
  void fromKey() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, value);
    // The event carries just a key and modifiers, no text or scan code, so the conversion has to
    // manage with these two.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(ShortCut::FromKeyEvent(event)), value);
  }

  // Without a bar the whole hint serves as both parts. Later bars belong to the long part.
  void hintParts_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortPart");
    QTest::addColumn<QString>("longPart");
    QTest::newRow("both parts") << "Создать|Создать новый файл" << "Создать" << "Создать новый файл";
    QTest::newRow("no bar") << "Файловые команды" << "Файловые команды" << "Файловые команды";
    QTest::newRow("empty short part") << "|Часы" << "" << "Часы";
    QTest::newRow("cut at the first bar") << "a|b|c" << "a" << "b|c";
    QTest::newRow("empty") << "" << "" << "";
  }
  void hintParts() {
    QFETCH(QString, hint);
    QFETCH(QString, shortPart);
    QFETCH(QString, longPart);
    QCOMPARE(QString::fromStdString(Hint::ShortPart(hint.toStdString())), shortPart);
    QCOMPARE(QString::fromStdString(Hint::LongPart(hint.toStdString())), longPart);
  }
};

QTEST_APPLESS_MAIN(ShortCutTest)
#include "tst_shortcut.moc"
