/*
 * Opens the real message box through MessageDlg and checks its looks, its answers and its placing.
 * MessageDlg does not return until the box is closed, so each test passes AskOverwrite a function
 * that a BoxDriver runs on the box while it is open. That function notes what it sees in local
 * variables or presses something, and the box is then closed. The comparisons come after
 * AskOverwrite has returned, since a failing QCOMPARE inside the function would leave only that
 * function and skip the closing.
 */
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "components/TApplication.h"
#include "components/TMessageDialog.h"
#include "tests/support/ModalWatch.h"

namespace {
// Waits for the message box, hands it to `act` once it has the focus, and closes it should `act` leave it
// open; the watch ends with the driver.
struct BoxDriver {
  std::function<void(QDialog&)> act;
  bool seen = false;
  // Declared last so that `act` and `seen` exist before the watch can call back, and so that the
  // watch is destroyed before them. The callback holds `this`, so a driver must stay where it was
  // built.
  ModalWatch watch{"the message box", [this](QWidget& window) {
                     auto* box = qobject_cast<QDialog*>(&window);
                     // Returning false leaves the window unhandled. The focus is waited for
                     // because the tests read the focused widget and send keys to it.
                     if (!box || box->objectName() != "MessageDialog" || !QApplication::focusWidget()) return false;
                     seen = true;
                     act(*box);
                     return true;
                   }};
};

std::vector<QPushButton*> ButtonsLeftToRight(QDialog& box) {
  auto buttons = box.findChildren<QPushButton*>();
  std::vector<QPushButton*> sorted(buttons.begin(), buttons.end());
  // findChildren follows the order of the object tree, which need not be the order on screen, so
  // the buttons are sorted by position.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  return sorted;
}

// The text must match with its ampersand, as in "&Yes". Gives null when no button has it.
QPushButton* Button(QDialog& box, const QString& text) {
  for (QPushButton* b : box.findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

QLabel* TextLabel(QDialog& box) {
  for (QLabel* l : box.findChildren<QLabel*>()) {
    // A label that shows only a picture has an empty text and is passed over.
    if (!l->text().isEmpty()) return l;
  }
  return nullptr;
}

// Returns the box's answer, or -1 when the box was never handled or the watch reports something
// missed, so a test does not take such a run for a real answer.
int AskOverwrite(const std::string& text, std::function<void(QDialog&)> act) {
  BoxDriver driver{std::move(act)};
  const int answer = MessageDlg(text, TMsgDlgType::mtConfirmation,
                                {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
  if (!driver.seen || !driver.watch.Missed().isEmpty()) return -1;
  return answer;
}
}  // namespace

class MessageDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Application->Initialize(); }

  void looksAsTheConfirmationShould() {
    QString title, text;
    QStringList captions;
    QString focused, byDefault;
    int leftGap = -1, rightGap = -1;
    bool icon = false, fixed = false, modal = false;
    AskOverwrite("OK to overwrite /tmp/a b/файл.txt", [&](QDialog& box) {
      title = box.windowTitle();
      text = TextLabel(box)->text();
      const auto buttons = ButtonsLeftToRight(box);
      for (QPushButton* b : buttons) {
        captions << b->text();
        if (b->isDefault()) byDefault = b->text();
      }
      if (auto* f = qobject_cast<QPushButton*>(QApplication::focusWidget())) focused = f->text();
      leftGap = buttons.front()->x();
      // What is left to the right of the last button: in a box 300 wide with that button at 200
      // and 80 wide, the gap is 20.
      rightGap = box.width() - (buttons.back()->x() + buttons.back()->width());
      for (QLabel* l : box.findChildren<QLabel*>()) icon = icon || !l->pixmap().isNull();
      // Equal minimum and maximum sizes leave the user nothing to resize.
      fixed = box.minimumSize() == box.maximumSize();
      modal = box.isModal();
      box.reject();
    });
    QCOMPARE(title, QString("Confirm"));
    QCOMPARE(text, QString("OK to overwrite /tmp/a b/файл.txt"));
    QCOMPARE(captions, (QStringList{"&Yes", "&No", "Cancel"}));
    QCOMPARE(byDefault, QString("&Yes"));
    QCOMPARE(focused, QString("&Yes"));
    // One pixel of difference is allowed because an odd remainder cannot be halved evenly.
    QVERIFY2(std::abs(leftGap - rightGap) <= 1, qPrintable(QString("gaps %1 and %2").arg(leftGap).arg(rightGap)));
    QVERIFY(icon);
    QVERIFY(fixed);
    QVERIFY(modal);
  }

  // The first word of an action chooses the way to answer, and the rest names the button or key.
  // Button names keep their ampersand because Button compares the full text.
  void answers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes clicked") << "click &Yes" << mrYes;
    QTest::newRow("No clicked") << "click &No" << mrNo;
    QTest::newRow("Cancel clicked") << "click Cancel" << mrCancel;
    QTest::newRow("Enter") << "key Enter" << mrYes;
    QTest::newRow("Esc") << "key Esc" << mrCancel;
    QTest::newRow("Alt+N") << "key Alt+N" << mrNo;
    QTest::newRow("Alt+Y") << "key Alt+Y" << mrYes;
    // With the focus on a button, as in every message box of the desktop the program was made for, the letter
    // alone answers: a person who presses N and types on must not confirm with the next space.
    QTest::newRow("N") << "key N" << mrNo;
    QTest::newRow("Y") << "key Y" << mrYes;
    QTest::newRow("close box") << "close" << mrCancel;
  }
  void answers() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    const int got = AskOverwrite("OK to overwrite /tmp/x", [&](QDialog& box) {
      if (action.startsWith("click ")) {
        QTest::mouseClick(Button(box, action.mid(6)), Qt::LeftButton);
      } else if (action == "close") {
        box.close();
      } else {
        // In a QKeySequence "Enter" is the key on the number pad and "Return" the main one, so the
        // name is translated. Dropping the 4 characters of "key " turns "key Alt+N" into "Alt+N".
        const QKeySequence key(action.mid(4) == "Enter" ? "Return" : action.mid(4));
        // The watch runs this only when some widget has the focus, so there is a widget to receive
        // the key.
        QTest::keySequence(QApplication::focusWidget(), key);
      }
    });
    QCOMPARE(got, answer);
  }

  void aLongTextWrapsWithinHalfTheScreen() {
    // The path is 462 characters without a space, so wrapping at spaces alone could not keep the
    // label narrow.
    const std::string path = "/" + std::string(60, 'd') + "/" + std::string(400, 'f') + " and more words to wrap";
    int labelWidth = 0, lines = 0;
    AskOverwrite("OK to overwrite " + path, [&](QDialog& box) {
      QLabel* label = TextLabel(box);
      labelWidth = label->width();
      lines = label->height() / label->fontMetrics().lineSpacing();
      box.reject();
    });
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    QVERIFY2(labelWidth <= half, qPrintable(QString("%1 > %2").arg(labelWidth).arg(half)));
    // This also catches a box that never came: `lines` would still be 0, while a width of 0 would
    // pass the check above.
    QVERIFY2(lines >= 2, qPrintable(QString("%1 lines").arg(lines)));
  }

  void isCentredOnTheScreen() {
    QPoint centre;
    int frame = 0;
    AskOverwrite("OK to overwrite /tmp/x", [&](QDialog& box) {
      centre = box.frameGeometry().center();
      // The width of the left and right borders together; 0 where the window has no frame.
      frame = box.frameGeometry().width() - box.width();
      box.reject();
    });
    // The frame is known only once the box is shown; placing happens before, by the size inside the frame.
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().center();
    // The frame may push the centre off by a few pixels, so its width plus one is allowed: with
    // borders of 12 in all, up to 13 each way.
    QVERIFY2(std::abs(centre.x() - screen.x()) <= frame + 1 && std::abs(centre.y() - screen.y()) <= frame + 1,
             qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
  }
};

QTEST_MAIN(MessageDialogTest)
#include "tst_messagedialog.moc"
