/*
 * Checks the About box of the running program: its texts, layout and frame, the ways it closes,
 * and what the main window does meanwhile. Both windows are built afresh around each test, so the
 * global form pointers are valid only between init() and cleanup(). Showing the box blocks its
 * caller, so a test hands its actions to RunAbout or ModalRun, whose timer runs them once the box
 * is up. Those actions mostly store what they see in locals, and the checks follow after the box
 * has closed.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "AboutFixture.h"
#include "components/FormWindow.h"
#include "components/TAction.h"
#include "components/TApplication.h"
#include "components/TButton.h"
#include "components/TImage.h"
#include "components/TLabel.h"
#include "components/TMenuItem.h"
#include "components/TPanel.h"
#include "components/TResources.h"
#include "components/TTimer.h"
#include "components/TToolBar.h"
#include "forms/about/About.h"
#include "forms/main/QuillMain.h"
#include "richedit/TRichEdit.h"
#include "tests/support/PostedEvents.h"

namespace {
// Converts a layout measure, made for a font 13 pixels high, to the box's actual font, rounded to
// the nearest pixel. 13 / 2 is 6 in integers: at font height 16, 281 gives (4496 + 6) / 13 = 346,
// and at height 13 it stays 281. AboutBox must exist.
int Scaled(int designValue) {
  const int height = QFontMetrics(AboutBox->Font()).height();
  return static_cast<int>((static_cast<long long>(designValue) * height + 13 / 2) / 13);
}

// Sends press and release straight to `target`, whichever window is active. Clicks on a window
// handle go through the window system instead.
void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(target, key, modifiers);
}

// Records every run of the main window's commands named here.
struct CommandRecorder {
  // Names in the order the commands ran; a command run twice appears twice.
  std::vector<std::string> ran;
  // The handler keeps `this` and the bare `name` pointer, so the recorder must stay in place while
  // commands can run, and the name must live as long, as a string literal does.
  void Attach(const char* name) {
    auto* action = dynamic_cast<TAction*>(QuillAppForm->FindComponent(name));
    // Ends the whole run: with a misspelt name, a test expecting an empty `ran` would otherwise
    // pass without watching anything.
    if (!action) qFatal("no command %s", name);
    action->SetOnExecute([this, name](TObject*) { ran.emplace_back(name); });
  }
};
}  // namespace

// QtTest finds the tests as private slots. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, with init() and cleanup() around each row.
class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(StartWindows());
    // Focus may arrive after activation, and the tests that type or compare focus start from an
    // editor that has it.
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
  }
  // Runs after a failed test too, so what one test did to the windows does not reach the next.
  void cleanup() {
    StopWindows();
    TResources::OverrideLayout("About", "");
  }

  void isCreatedHiddenAfterTheMainWindow() {
    // QCOMPARE takes two values of one type, hence the casts here and below. The list is in order
    // of creation, with the main window first.
    QCOMPARE(Application->Forms().size(), std::size_t(2));
    QCOMPARE(Application->Forms()[1], static_cast<TForm*>(AboutBox));
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(QuillAppForm));
    QVERIFY(!Box()->isVisible());
  }

  void showsItsTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("product") << "ProductName" << "Название программы : Скрипта";
    QTest::newRow("version") << "Version" << "Версия : 2.0.0.0";
    QTest::newRow("makers heading") << "Copyright" << "Создатели :";
  }
  void showsItsTexts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    auto* label = dynamic_cast<TLabel*>(AboutBox->FindComponent(name.toStdString()));
    QVERIFY(label);
    QCOMPARE(QString::fromStdString(label->Caption()), caption);
  }

  void makersAreNamedAndTheLastLineIsBold() {
    for (TLabel* label : {AboutBox->Comments, AboutBox->Label1, AboutBox->Label2}) {
      QVERIFY(!label->Caption().empty());
    }
    // Asks the widget's own font, which is what gets painted. The loop below makes sure that bold
    // has not spread to the other labels.
    QVERIFY(AboutBox->Label2->Widget()->font().bold());
    for (TLabel* label : {AboutBox->ProductName, AboutBox->Version, AboutBox->Copyright, AboutBox->Comments,
                          AboutBox->Label1}) {
      QVERIFY2(!label->Widget()->font().bold(), label->Name().c_str());
    }
  }

  void controlsLieWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("design");
    // True where the width follows the caption. The design width of such a row, 175 for
    // ProductName, is not compared, since it depends on the font.
    QTest::addColumn<bool>("autoSize");
    QTest::newRow("Panel1") << "Panel1" << "AboutBox" << QRect(8, 8, 281, 161) << false;
    QTest::newRow("ProgramIcon") << "ProgramIcon" << "Panel1" << QRect(8, 8, 41, 41) << false;
    QTest::newRow("ProductName") << "ProductName" << "Panel1" << QRect(88, 16, 175, 13) << true;
    QTest::newRow("Version") << "Version" << "Panel1" << QRect(88, 40, 79, 13) << true;
    QTest::newRow("Copyright") << "Copyright" << "Panel1" << QRect(8, 80, 60, 13) << true;
    QTest::newRow("Comments") << "Comments" << "Panel1" << QRect(16, 96, 141, 13) << false;
    QTest::newRow("Label1") << "Label1" << "Panel1" << QRect(16, 112, 137, 13) << false;
    QTest::newRow("Label2") << "Label2" << "Panel1" << QRect(64, 136, 163, 13) << true;
    QTest::newRow("OKButton") << "OKButton" << "AboutBox" << QRect(118, 178, 65, 26) << false;
  }
  // Positions are relative to the parent, and each measure is scaled on its own. At font height 16
  // the OK button's left of 118 becomes (1888 + 6) / 13 = 145.
  void controlsLieWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, design);
    QFETCH(bool, autoSize);
    auto* control = dynamic_cast<TControl*>(AboutBox->FindComponent(name.toStdString()));
    QVERIFY(control);
    QCOMPARE(QString::fromStdString(control->Parent()->Name()), parent);
    QCOMPARE(control->Left(), Scaled(design.left()));
    QCOMPARE(control->Top(), Scaled(design.top()));
    QCOMPARE(control->Height(), Scaled(design.height()));
    if (autoSize) {
      // The cast is unchecked: a row may set autoSize only if it names a TLabel.
      auto* label = static_cast<TLabel*>(control);
      const QFontMetrics metrics(control->Widget()->font());
      QCOMPARE(control->Width(), metrics.horizontalAdvance(QString::fromStdString(label->Caption())));
    } else {
      QCOMPARE(control->Width(), Scaled(design.width()));
    }
    // The checks above read the control's own numbers; this one makes sure the Qt widget really
    // lies there.
    QCOMPARE(control->Widget()->geometry(), QRect(control->Left(), control->Top(), control->Width(), control->Height()));
  }

  void makersFitTheirWrappingLabels() {
    for (TLabel* label : {AboutBox->Comments, AboutBox->Label1}) {
      const QFontMetrics metrics(label->Widget()->font());
      // These labels have a fixed width and the height of one line, so a caption wider than the
      // label would wrap out of sight.
      QVERIFY2(metrics.horizontalAdvance(QString::fromStdString(label->Caption())) <= label->Width(),
               label->Name().c_str());
    }
  }

  void theOkButtonIsTheDefaultWithResultOne() {
    QCOMPARE(QString::fromStdString(AboutBox->OKButton->Caption()), QString("OK"));
    QVERIFY(AboutBox->OKButton->Default());
    QCOMPARE(AboutBox->OKButton->ModalResult(), mrOk);
    // StrongFocus accepts focus by both Tab and click; the panel accepts neither.
    QCOMPARE(OkWidget()->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(AboutBox->Panel1->Widget()->focusPolicy(), Qt::NoFocus);
  }

  // A lowered outer bevel of width 1: shadow on the top and left edges, light on the bottom and right, and
  // no inner bevel within.
  void thePanelHasALoweredBevelOfWidthOne() {
    QWidget* panel = AboutBox->Panel1->Widget();
    const QImage face = panel->grab().toImage();
    const QPalette& palette = panel->palette();
    // `middle` is half the height but also serves as the x for the top and bottom edges. That
    // works because the panel is wider than half its height (281 against 80 in the design).
    const int right = face.width() - 1, bottom = face.height() - 1, middle = face.height() / 2;
    QCOMPARE(face.pixel(0, middle), palette.color(QPalette::Dark).rgb());
    QCOMPARE(face.pixel(middle, 0), palette.color(QPalette::Dark).rgb());
    QCOMPARE(face.pixel(right, middle), palette.color(QPalette::Light).rgb());
    QCOMPARE(face.pixel(middle, bottom), palette.color(QPalette::Light).rgb());
    // One pixel in from the edge the plain face must already show. The panel's controls start 8
    // design pixels in, so none covers this point.
    QCOMPARE(face.pixel(1, middle), palette.color(QPalette::Window).rgb());
    QCOMPARE(face.pixel(right - 1, middle), palette.color(QPalette::Window).rgb());
  }

  void theIconIsDrawnAtItsOwnSize() {
    auto* label = qobject_cast<QLabel*>(AboutBox->ProgramIcon->Widget());
    QVERIFY(label);
    // The control is 41 by 41 in the design, larger than the picture, so stretching or centring
    // would show in the checks below.
    QCOMPARE(label->pixmap().size(), QSize(32, 32));
    QVERIFY(!label->hasScaledContents());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
  }

  void hasADialogFrameOfFixedSize() {
    const Qt::WindowFlags flags = Box()->windowFlags();
    // Qt::Dialog shares a bit with Qt::Window, so the type is masked out and compared whole;
    // testing for the bits alone could match other window types.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(QString(Box()->windowTitle()), QString("About"));
    QCOMPARE(AboutBox->Window().Client()->size(), QSize(Scaled(298), Scaled(209)));
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(Box()->minimumSize(), Box()->size());
    QCOMPARE(Box()->maximumSize(), Box()->size());
  }

  // `way` is a key of the map in the test below. Ways that press the button give mrOk, and those
  // that go round it give mrCancel.
  void closesWithItsModalResult_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");
    QTest::newRow("OK clicked") << "click" << mrOk;
    QTest::newRow("Enter") << "enter" << mrOk;
    QTest::newRow("keypad Enter") << "keypad enter" << mrOk;
    QTest::newRow("Enter at the box itself") << "enter at box" << mrOk;
    QTest::newRow("space on the button") << "space" << mrOk;
    QTest::newRow("close box") << "close box" << mrCancel;
    QTest::newRow("window system close request") << "window close" << mrCancel;
    QTest::newRow("Close") << "Close" << mrCancel;
    QTest::newRow("program told to end") << "terminate" << mrCancel;
  }
  void closesWithItsModalResult() {
    QFETCH(QString, way);
    QFETCH(int, result);
    // The actions run only once the box is up, so focusWidget() is asked then and not while the
    // map is built. A row without an entry makes at() throw.
    const std::map<QString, std::function<void()>> ways{
        {"click", [] { QTest::mouseClick(OkWidget(), Qt::LeftButton); }},
        {"enter", [] { Key(QApplication::focusWidget(), Qt::Key_Return); }},
        {"keypad enter", [] { Key(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"enter at box", [] { Key(Box(), Qt::Key_Return); }},
        {"space", [] { Key(OkWidget(), Qt::Key_Space); }},
        {"close box", [] { Box()->close(); }},
        {"window close", [] { Box()->windowHandle()->close(); }},
        {"Close", [] { AboutBox->Close(); }},
        {"terminate", [] { Application->Terminate(); }},
    };
    // RunAbout gives -1 when the box never came up and 99 when the deadline closed it, so neither
    // passes for an expected result.
    QCOMPARE(RunAbout(ways.at(way)), result);
    QVERIFY(!Box()->isVisible());
    QVERIFY(!AboutBox->Modal());
  }

  void theHelpMenusItemOpensTheBox() {
    auto* item = dynamic_cast<TMenuItem*>(QuillAppForm->FindComponent("HelpAboutItem"));
    QVERIFY(item);
    QCOMPARE(item->QtAction()->text(), QString("&О программе"));
    ModalRun run([] { QTest::mouseClick(OkWidget(), Qt::LeftButton); });
    // Must come before trigger(), which returns only after the box has closed; the queued timer is
    // what clicks OK meanwhile.
    run.Start();
    item->QtAction()->trigger();
    QVERIFY(run.sawBox);
    QCOMPARE(AboutBox->ModalResult(), mrOk);
  }

  void showModalReturnsTheResult() {
    ModalRun run([] { Key(QApplication::focusWidget(), Qt::Key_Return); });
    run.Start();
    QCOMPARE(AboutBox->ShowModal(), mrOk);
    // A run serves one showing, because its clock and sawBox are not reset. This second showing
    // ends differently, so a result left from the first would be noticed.
    ModalRun second([] { AboutBox->Close(); });
    second.Start();
    QCOMPARE(AboutBox->ShowModal(), mrCancel);
    QCOMPARE(AboutBox->ModalResult(), mrCancel);
  }

  void escAndTabChangeNothing() {
    // Checked after the run: a failing QVERIFY inside the lambda would return from the lambda
    // alone and leave the box open until the deadline.
    bool handled = false;
    bool focusStayed = false;
    bool stillOpen = false;
    const int result = RunAbout([&] {
      Key(QApplication::focusWidget(), Qt::Key_Escape);
      Key(QApplication::focusWidget(), Qt::Key_Tab);
      // Qt reports Shift+Tab as Key_Backtab with Shift held. The focus is looked up anew for each
      // key, as a Tab that worked would have moved it.
      Key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      // Nor later: whatever the keys posted has been handled by then.
      handled = PostedEventsHandled();
      stillOpen = BoxIsUp() && AboutBox->ModalResult() == mrNone;
      focusStayed = QApplication::focusWidget() == OkWidget();
      AboutBox->Close();
    });
    QVERIFY2(handled, "the keys' posted events were not handled within the deadline");
    QVERIFY(stillOpen);
    QVERIFY(focusStayed);
    // The result comes from Close() above, so none of the keys ended the box first.
    QCOMPARE(result, mrCancel);
  }

  void theOkButtonHasTheFocusWhenShown() {
    // Stays null if the box never opens, and the comparison then fails.
    QWidget* focus = nullptr;
    RunAbout([&] {
      focus = QApplication::focusWidget();
      AboutBox->Close();
    });
    QCOMPARE(focus, OkWidget());
  }

  void mainWindowShortCutsDoNothingWhileOpen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("atTheEditor");
    // Three keys at two targets make six rows. The key travels as an int column and is cast back
    // to Qt::Key in the test.
    for (const auto& [key, name] : {std::pair{Qt::Key_N, "N"}, std::pair{Qt::Key_O, "O"}, std::pair{Qt::Key_S, "S"}}) {
      QTest::addRow("Ctrl+%s in the box", name) << int(key) << false;
      QTest::addRow("Ctrl+%s at the editor", name) << int(key) << true;
    }
  }
  void mainWindowShortCutsDoNothingWhileOpen() {
    QFETCH(int, key);
    QFETCH(bool, atTheEditor);
    CommandRecorder recorder;
    for (const char* name : {"FileNew1", "FileOpen1", "FileSave1", "FileSaveAs1"}) recorder.Attach(name);
    // Gives the document text, and the next line a file name, so that a command which got through
    // would have something to change.
    Key(Editor(), Qt::Key_A);
    QuillAppForm->FFileName = "/tmp/letter.rtf";
    bool stillOpen = false;
    RunAbout([&] {
      Key(atTheEditor ? Editor() : QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
      stillOpen = BoxIsUp();
      AboutBox->Close();
    });
    QVERIFY(stillOpen);
    QVERIFY(recorder.ran.empty());
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("a"));
    QCOMPARE(QString::fromStdString(QuillAppForm->FFileName), QString("/tmp/letter.rtf"));
    // The same keys reach the commands again once the box is gone.
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
    // Shows that the shortcuts and the recorder do work here; without it, the empty list above
    // would prove little.
    Key(Editor(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(recorder.ran.size(), std::size_t(1));
  }

  void mainWindowTakesNoTypingOrClicksWhileOpen() {
    CommandRecorder recorder;
    recorder.Attach("FileNew1");
    auto* newTool = dynamic_cast<TControl*>(QuillAppForm->FindComponent("ToolButton9"));
    QVERIFY(newTool);
    QWidget* newButton = newTool->Widget();
    RunAbout([&] {
      // Through the window system, as a user's typing and clicking arrive.
      QTest::keyClick(QuillAppForm->Window().windowHandle(), Qt::Key_B);
      // The click is given in main window coordinates, so the button's centre is mapped to them.
      QTest::mouseClick(QuillAppForm->Window().windowHandle(), Qt::LeftButton, {},
                        newButton->mapTo(&QuillAppForm->Window(), newButton->rect().center()));
      AboutBox->Close();
    });
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
    QVERIFY(recorder.ran.empty());
  }

  void timersGoOnWhileOpen() {
    // The box closes at the third tick it sees; without ticks the run closes it at its deadline.
    int ticksWhileOpen = 0;
    QuillAppForm->Timer1->SetOnTimer([&](TObject*) {
      // Ticks before the box is up are not counted, as && stops first. Counts 1 and 2 do nothing,
      // 3 closes the box, and later ticks find it gone, so the count ends at exactly 3.
      if (BoxIsUp() && ++ticksWhileOpen == 3) AboutBox->Close();
    });
    QuillAppForm->Timer1->SetInterval(20);
    QuillAppForm->Timer1->SetEnabled(true);
    // The action is empty, so the timer's handler has to close the box.
    const int result = RunAbout([] {});
    QVERIFY2(ticksWhileOpen == 3, qPrintable(QString("%1 ticks while the box was open").arg(ticksWhileOpen)));
    QCOMPARE(result, mrCancel);
  }

  void closingLeavesTheDocumentAndFocusInTheEditor() {
    Key(Editor(), Qt::Key_X);
    QTest::keyClick(Editor(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(Editor(), Qt::Key_B, Qt::ControlModifier);
    QuillAppForm->FFileName = "/tmp/letter.rtf";
    // HTML also holds the formatting, so a change that leaves the plain text alone is still
    // caught.
    const QString before = QuillAppForm->RichEdit1->Document().toHtml();
    RunAbout([] { QTest::mouseClick(OkWidget(), Qt::LeftButton); });
    // The main window's activation event starts a new document; coming back from the box must not run it.
    QCOMPARE(QuillAppForm->RichEdit1->Document().toHtml(), before);
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("x"));
    QCOMPARE(QString::fromStdString(QuillAppForm->FFileName), QString("/tmp/letter.rtf"));
    // Activation and focus come back through the window system, so these two checks wait for them.
    QTRY_COMPARE(QApplication::activeWindow(), &QuillAppForm->Window());
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
    QVERIFY(QuillAppForm->Window().isEnabled());
    QCOMPARE(Application->FocusedForm(), static_cast<TForm*>(QuillAppForm));
  }

  void anOnTopMainWindowLeavesTheTopBandWhileOpen() {
    QuillAppForm->SetFormStyle(TFormStyle::fsStayOnTop);
    QVERIFY(QTest::qWaitForWindowActive(&QuillAppForm->Window()));
    // Fetches the window handle at each call, so the flags are those of the window as it is at
    // that moment.
    const auto onTop = [] { return bool(QuillAppForm->Window().windowHandle()->flags() & Qt::WindowStaysOnTopHint); };
    QVERIFY(onTop());
    // Starts as true so that the test fails if the box never opens and the lambda never runs.
    bool onTopMeanwhile = true;
    RunAbout([&] {
      onTopMeanwhile = onTop();
      AboutBox->Close();
    });
    QVERIFY(!onTopMeanwhile);
    QVERIFY(onTop());
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
  }

  void isCentredOnTheScreenAtTheFirstShowing_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("clientHeight");
    // Zero keeps the size in the layout, because the test rebuilds the box only for a width above
    // 0.
    QTest::newRow("as shipped") << 0 << 0;
    QTest::newRow("odd room left") << 299 << 210;
    QTest::newRow("larger than the screen") << 5000 << 4000;
  }
  void isCentredOnTheScreenAtTheFirstShowing() {
    QFETCH(int, clientWidth);
    QFETCH(int, clientHeight);
    if (clientWidth > 0) RecreateBoxWithClientSize(clientWidth, clientHeight);
    QPoint shownAt;
    RunAbout([&] {
      shownAt = Box()->frameGeometry().topLeft();
      AboutBox->Close();
    });
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize frame = Box()->frameGeometry().size();
    // Half the room left, rounded down: 701 free pixels give 350. A box larger than the screen
    // would get a negative place, such as (1000 - 5000) / 2 = -2000, and is held at 0 so that its
    // top left corner stays visible.
    QCOMPARE(shownAt, QPoint(std::max(0, (screen.width() - frame.width()) / 2),
                             std::max(0, (screen.height() - frame.height()) / 2)));
  }

  void comesBackWhereTheUserLeftIt() {
    QPoint first;
    RunAbout([&] {
      first = Box()->pos();
      // An uneven step away from the centre, so that centring again, or mixing up x and y, gives a
      // different place.
      Box()->move(first + QPoint(37, 23));
      AboutBox->Close();
    });
    QPoint second;
    RunAbout([&] {
      second = Box()->pos();
      AboutBox->Close();
    });
    QCOMPARE(second, first + QPoint(37, 23));
    QPoint third;
    RunAbout([&] {
      third = Box()->pos();
      AboutBox->Close();
    });
    // The third showing follows no move, so a place that drifts a little with each showing is
    // caught here.
    QCOMPARE(third, second);
  }

 private:
  // Builds both windows again from a changed layout text. The override has to be in place before
  // CreateForm makes the box, and the main window is made first, as in StartWindows.
  static void RecreateBoxWithClientSize(int width, int height) {
    std::string text = TResources::Layout("About");
    // Replaces the first match only. If the layout no longer holds the text, the run ends, since
    // the test would otherwise go on with the old size.
    const auto replace = [&text](const std::string& from, const std::string& to) {
      const auto at = text.find(from);
      if (at == std::string::npos) qFatal("no %s in the About layout", from.c_str());
      text.replace(at, from.size(), to);
    };
    replace("ClientWidth = 298", "ClientWidth = " + std::to_string(width));
    replace("ClientHeight = 209", "ClientHeight = " + std::to_string(height));
    TResources::OverrideLayout("About", text);
    Application->FreeForms();
    Application->CreateForm(QuillAppForm);
    Application->CreateForm(AboutBox);
    QuillAppForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(&QuillAppForm->Window()));
  }
};

// Makes a main() that creates the QApplication and runs the tests. The .moc file included after it
// holds the meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(AboutTest)
#include "tst_about.moc"
