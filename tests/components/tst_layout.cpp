/*
 * Tests the way from layout text to a live form. TLayoutParser turns the text into a tree of
 * TLayoutNode, and the constructor of a form looks its layout up by name, creates the components
 * and binds the handlers. The tests put their text under the name TestForm with
 * TResources::OverrideLayout() and must do so before they construct a TTestForm. Errors from
 * either stage are checked for their class and for a message that leads to the faulty place.
 */
#include <QtTest>

#include "components/Exception.h"
#include "components/FormWindow.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TLabel.h"
#include "components/TLayoutParser.h"
#include "components/TResources.h"

namespace {
class TTestForm : public TForm {
 public:
  // "TestForm" is the name the layout is looked up by, so it must match the one given to
  // OverrideLayout(). The owner is null: each test keeps its form on the stack.
  explicit TTestForm(const THandlerTable& handlers) : TForm(nullptr, "TTestForm", "TestForm", handlers) {}
};

// Holds the awkward cases of the syntax: a doubled quote inside a text stands for one quote, a
// comment line is no property, and a list may contain an empty text.
const char* kGoodLayout = R"(object TestForm: TTestForm
  ClientWidth = 200
  ClientHeight = 100
  Caption = 'Проба ''кавычек'''
  OnActivate = Activated
  // a comment line
  object Label1: TLabel
    Left = 10
    Top = 4
    Height = 22
    Caption = 'Привет'
    Font.Style = [fsBold, fsItalic]
  end
  object Images: TImageList
    Images = ('cut' '' 'copy')
  end
end
)";
}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Application->Initialize(); }
  // An override is static state that outlasts the test that set it. Without this step
  // missingLayoutIsAResourceError could find the layout of an earlier test.
  void cleanup() { TResources::OverrideLayout("TestForm", ""); }

  // Properties are reached by their place in the text, so a line added to kGoodLayout shifts the
  // indexes. In the form, 2 is Caption, after ClientWidth and ClientHeight; in the label, 4 is
  // Font.Style. The list counts 3 because its empty text is an entry too.
  void parsesObjectsPropertiesAndValues() {
    const TLayoutNode root = TLayoutParser(kGoodLayout, "TestForm").Parse();
    QCOMPARE(QString::fromStdString(root.name), QString("TestForm"));
    QCOMPARE(QString::fromStdString(root.className), QString("TTestForm"));
    QCOMPARE(root.properties.size(), std::size_t(4));
    QCOMPARE(QString::fromStdString(root.properties[2].second.AsString("")), QString("Проба 'кавычек'"));
    QCOMPARE(root.children.size(), std::size_t(2));
    const TLayoutNode& label = root.children[0];
    QCOMPARE(label.properties[4].second.AsSet("").size(), std::size_t(2));
    QCOMPARE(root.children[1].properties[0].second.AsList("").size(), std::size_t(3));
  }

  void syntaxErrorsNameTheLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where");
    QTest::newRow("missing end") << "object A: TA\n  X = 1\n" << "line 3";
    QTest::newRow("unterminated text") << "object A: TA\n  X = 'abc\nend\n" << "line 2";
    QTest::newRow("missing equals") << "object A: TA\n  X 1\nend\n" << "line 2";
    QTest::newRow("no object") << "thing A: TA\nend\n" << "line 1";
    QTest::newRow("text after end") << "object A: TA\nend\nobject B: TB\nend\n" << "line 3";
  }
  void syntaxErrorsNameTheLine() {
    QFETCH(QString, text);
    QFETCH(QString, where);
    try {
      TLayoutParser(text.toStdString(), "Broken").Parse();
      QFAIL("no error raised");
    } catch (const EReadError& e) {
      QVERIFY2(QString(e.what()).contains("Broken") && QString(e.what()).contains(where), e.what());
    }
  }

  // The counter is declared before the form because the handler refers to it.
  void readsAFormAndBindsHandlers() {
    TResources::OverrideLayout("TestForm", kGoodLayout);
    int activated = 0;
    TTestForm form({{"Activated", [&](TObject*) { ++activated; }}});
    QCOMPARE(QString::fromStdString(form.Caption()), QString("Проба 'кавычек'"));
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("Label1"));
    QVERIFY(label);
    QCOMPARE(QString::fromStdString(label->Caption()), QString("Привет"));
    QVERIFY(label->Widget()->font().bold());
    // The layout gives the label no Width, so a positive one must come from the label itself.
    QVERIFY(label->Width() > 0);
    // Activation is called directly, without showing a window. A count of exactly 1 also shows
    // that reading the layout did not fire the handler.
    form.DoActivate();
    QCOMPARE(activated, 1);
  }

  // The design height is the text height the layout claims to be drawn for. 0 stands for the
  // height measured at run time, which makes the scale exactly 1.
  void aFontOfAnotherTextHeightScalesTheWholeLayout_data() {
    QTest::addColumn<int>("designHeight");
    QTest::newRow("laid out for shorter text") << 7;
    QTest::newRow("laid out for the same text") << 0;
    QTest::newRow("laid out for taller text") << 40;
  }
  void aFontOfAnotherTextHeightScalesTheWholeLayout() {
    QFETCH(int, designHeight);
    QFont font;
    // Has to agree with Font.Height = -11 in the layout below. The height is measured because it
    // depends on the fonts of the machine.
    font.setPixelSize(11);
    const int actual = QFontMetrics(font).height();
    const int design = designHeight ? designHeight : actual;
    TResources::OverrideLayout("TestForm", QString(R"(object TestForm: TTestForm
  Left = 50
  Top = 60
  ClientWidth = 200
  ClientHeight = 100
  Font.Height = -11
  TextHeight = %1
  object Label1: TLabel
    Left = 20
    Top = 10
    Height = 30
    AutoSize = False
    Width = 40
  end
end
)").arg(design).toStdString());
    TTestForm form({});
    // Integer division with half the divisor added first, which rounds to the nearest whole
    // number. With an actual height of 13 and a design height of 40, 20 becomes (260 + 20) / 40 =
    // 7, where the exact value is 6.5.
    auto scaled = [&](int v) { return (v * actual + design / 2) / design; };
    QCOMPARE(form.Window().Client()->size(), QSize(scaled(200), scaled(100)));
    // The label has AutoSize = False so that its size comes from the layout and not from its
    // caption. If the label is missing, an empty rectangle makes the comparison fail.
    QCOMPARE(form.FindComponent("Label1") ? dynamic_cast<TLabel*>(form.FindComponent("Label1"))->Widget()->geometry()
                                          : QRect(),
             QRect(scaled(20), scaled(10), scaled(40), scaled(30)));
    // The window stays where it was laid out: only sizes and places inside it follow the font.
    QCOMPARE(QPoint(form.Left(), form.Top()), QPoint(50, 60));
  }

  // Each body is nested in a TestForm object, so the path in a message starts there: form,
  // component, property. The unknown class and the missing picture are reported by their own name,
  // without a path.
  void badLayoutsFailNamingTheCulprit_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("errorClass");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown class") << "object X: TNothing\nend" << "EClassNotFound" << "Class TNothing not found";
    QTest::newRow("unknown property") << "object L: TLabel\n Colour = 1\nend" << "EReadError"
                                      << "Error reading TestForm.L.Colour: Property Colour does not exist";
    QTest::newRow("wrong value kind") << "object L: TLabel\n Caption = 12\nend" << "EReadError"
                                      << "Error reading TestForm.L.Caption: Invalid property value";
    QTest::newRow("unknown handler") << "object T: TTimer\n OnTimer = Ticked\nend" << "EReadError"
                                     << "Error reading TestForm.T.OnTimer: Handler Ticked not found";
    QTest::newRow("unknown component") << "object B: TToolButton\n Action = Nowhere1\nend" << "EReadError"
                                       << "Error reading TestForm.B.Action: Component Nowhere1 not found";
    // B names itself: the component exists but is no action, so the complaint is about the value
    // and not about a component that was not found.
    QTest::newRow("reference of the wrong kind") << "object B: TToolButton\n Action = B\nend" << "EReadError"
                                                 << "Error reading TestForm.B.Action: Invalid property value";
    QTest::newRow("missing picture") << "object I: TImageList\n Images = ('nonesuch')\nend" << "EResNotFound"
                                     << "Resource nonesuch not found";
  }
  // The catch takes the base class, so ClassName() is what pins down the exact type. Only the
  // start of the message is compared, which leaves room for details after it.
  void badLayoutsFailNamingTheCulprit() {
    QFETCH(QString, body);
    QFETCH(QString, errorClass);
    QFETCH(QString, message);
    TResources::OverrideLayout("TestForm", ("object TestForm: TTestForm\n" + body + "\nend\n").toStdString());
    try {
      TTestForm form({});
      QFAIL("no error raised");
    } catch (const Exception& e) {
      QCOMPARE(QString::fromStdString(e.ClassName()), errorClass);
      QVERIFY2(QString(e.what()).startsWith(message), e.what());
    }
  }

  void missingLayoutIsAResourceError() {
    try {
      TTestForm form({});
      QFAIL("no error raised");
    } catch (const EResNotFound& e) {
      QCOMPARE(QString(e.what()), QString("Resource TestForm not found"));
    }
  }
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
