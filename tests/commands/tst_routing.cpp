// Which of the pop-up menus, the main menu and the command list takes a key, on a window made for it, and
// the outcome for the six shortcuts of the main window.
#include <QKeyEvent>

#include "CommandsFixture.h"
#include "components/TActionList.h"
#include "components/TMainMenu.h"
#include "components/TPopupMenu.h"
#include "components/TResources.h"

using namespace commands;

namespace {
// Added to a letter's character code, this gives the decimal values in the layout below: 16472 is
// 0x4000 (16384) plus 88, the code of 'X', so it means Ctrl+X.
constexpr int Ctrl = 0x4000;

// Every route has an item the ones before it shadow, so a wrong order runs the wrong handler.
const char* const kRouteLayout = R"(
object RouteForm: TRouteForm
  ClientWidth = 300
  ClientHeight = 200
  Menu = Main
  PopupMenu = FormPopup
  ActiveControl = Edit
  object Status: TStatusBar
    Align = alBottom
    Height = 19
    AutoHint = True
    SimplePanel = True
  end
  object Edit: TRichEdit
    Align = alClient
    PopupMenu = EditPopup
  end
  object EditPopup: TPopupMenu
    object EditPopupX: TMenuItem
      Caption = 'X'
      Hint = 'Short|Long'
      ShortCut = 16472
      OnClick = EditPopupClick
    end
    object EditPopupSub: TMenuItem
      Caption = 'Sub'
      object EditPopupSubD: TMenuItem
        Caption = 'D in the submenu'
        ShortCut = 16452
        OnClick = EditPopupClick
      end
    end
    object EditPopupD: TMenuItem
      Caption = 'D after the submenu'
      ShortCut = 16452
      OnClick = EditPopupClick
    end
    object EditPopupE: TMenuItem
      Caption = 'E'
      Enabled = False
      ShortCut = 16453
      OnClick = EditPopupClick
    end
  end
  object FormPopup: TPopupMenu
    object FormPopupX: TMenuItem
      Caption = 'X'
      ShortCut = 16472
      OnClick = FormPopupClick
    end
    object FormPopupF: TMenuItem
      Caption = 'F'
      ShortCut = 16454
      OnClick = FormPopupClick
    end
  end
  object Main: TMainMenu
    object MainTop: TMenuItem
      Caption = '&Top'
      object MainF: TMenuItem
        Caption = 'F'
        ShortCut = 16454
        OnClick = MainClick
      end
      object MainN: TMenuItem
        Caption = 'N'
        Hint = 'Short|Long'
        ShortCut = 16462
        OnClick = MainClick
      end
      object BindDefaults: TMenuItem
        Action = ActBind
      end
      object BindOwn: TMenuItem
        Action = ActBind
        Caption = 'Own'
        Hint = 'Own|Own hint'
        ShortCut = 16458
        ImageIndex = 1
        Enabled = False
      end
    end
    object MainOff: TMenuItem
      Caption = 'Off'
      Enabled = False
      object MainG: TMenuItem
        Caption = 'G'
        ShortCut = 16455
        OnClick = MainClick
      end
    end
  end
  object Actions: TActionList
    object ActN: TAction
      ShortCut = 16462
      OnExecute = ActionExecute
    end
    object ActQ: TAction
      ShortCut = 16465
      OnExecute = ActionExecute
    end
    object ActQLater: TAction
      ShortCut = 16465
      OnExecute = ActionExecute
    end
    object ActW: TEditCut
      ShortCut = 16471
    end
    object ActBind: TAction
      Caption = 'Bound'
      Hint = 'Bound|Bound hint'
      ShortCut = 16450
      ImageIndex = 3
      OnExecute = ActionExecute
    end
  end
end
)";

// Its handlers append to one log instead of acting, so a test can tell from a single list which
// route took a key, on whose behalf and how many times.
class TRouteForm : public TForm {
 public:
  // Handlers() is evaluated to build an argument for the base constructor, before the base and
  // runs exist. It may therefore capture this but must not touch a member.
  explicit TRouteForm(TComponent* owner) : TForm(owner, "TRouteForm", "RouteForm", Handlers()) {}
  // Entries read "handler:sender", as in "MainClick:MainN", in the order the handlers ran. They
  // are not cleared within a test; each test starts with a new form and so an empty list.
  std::vector<std::string> runs;

 private:
  // The names here must match the OnClick and OnExecute values of the layout. The returned lambda
  // keeps the bare pointer it is given, so record() needs string literals, which live as long as
  // the program.
  THandlerTable Handlers() {
    auto record = [this](const char* handler) {
      return [this, handler](TObject* sender) {
        // A sender that is null or not a component is logged as "?", so the run still shows up and
        // fails the comparison instead of crashing the test.
        const auto* c = dynamic_cast<const TComponent*>(sender);
        runs.push_back(std::string(handler) + ":" + (c ? c->Name() : "?"));
      };
    };
    return {{"EditPopupClick", record("EditPopupClick")},
            {"FormPopupClick", record("FormPopupClick")},
            {"MainClick", record("MainClick")},
            {"ActionExecute", record("ActionExecute")}};
  }
};
}  // namespace

class RoutingTest : public QObject {
  Q_OBJECT

  TRouteForm* form_ = nullptr;
  // Looks the editor up anew on each call, because init() builds another form for every test and a
  // stored pointer would dangle. Gives null when the form has no component of that name.
  QWidget* Edit() const { return form_->FindComponent("Edit") ? static_cast<TControl*>(form_->FindComponent("Edit"))->Widget() : nullptr; }

 private slots:
  // The layout must be in place before init() first creates the form. A flash time of 0 stops the
  // text cursor from blinking.
  void initTestCase() {
    QApplication::setCursorFlashTime(0);
    Application->Initialize();
    RegisterRichEditComponents();
    TResources::OverrideLayout("RouteForm", kRouteLayout);
  }
  void cleanupTestCase() { TResources::OverrideLayout("RouteForm", ""); }
  // The editor must have the focus, since its own pop-up menu is the first route under test. Focus
  // is granted in an active window only and arrives through events, hence the two waits before a
  // test may send a key.
  void init() {
    Application->CreateForm(form_);
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(&form_->Window()));
    Edit()->setFocus();
    QTRY_VERIFY(Edit()->hasFocus());
  }
  // form_ is cleared because FreeForms() leaves it pointing at a dead form. Handling the pending
  // events here keeps those of the old form out of the next test.
  void cleanup() {
    Application->FreeForms();
    form_ = nullptr;
    QCoreApplication::processEvents();
  }

  // An empty run means that no handler is called. reachesEdit then tells the two such outcomes
  // apart: Ctrl+E is swallowed by a disabled item, while Ctrl+K passes through to the editor.
  void theFirstMatchInOrderTakesTheKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("run");
    QTest::addColumn<bool>("reachesEdit");
    QTest::newRow("focused control's pop-up first") << int(Qt::Key_X) << "EditPopupClick:EditPopupX" << false;
    // Ctrl+D is on EditPopupSubD and on EditPopupD. The search goes down into a submenu before it
    // moves on to the next item, so the nested one wins.
    QTest::newRow("submenu before the next item") << int(Qt::Key_D) << "EditPopupClick:EditPopupSubD" << false;
    QTest::newRow("disabled item swallows") << int(Qt::Key_E) << "" << false;
    QTest::newRow("container's pop-up before the main menu") << int(Qt::Key_F) << "FormPopupClick:FormPopupF" << false;
    QTest::newRow("main menu before the commands") << int(Qt::Key_N) << "MainClick:MainN" << false;
    // MainG itself is enabled; it is its parent MainOff that is disabled. The key is still taken,
    // and MainClick does not run.
    QTest::newRow("item under a disabled menu swallows") << int(Qt::Key_G) << "" << false;
    QTest::newRow("first command in list order") << int(Qt::Key_Q) << "ActionExecute:ActQ" << false;
    // ActW has no OnExecute, and the layout does not set its Enabled. Unlike the disabled menu
    // item on Ctrl+E, it must leave the key to the editor.
    QTest::newRow("disabled command lets the key pass") << int(Qt::Key_W) << "" << true;
    QTest::newRow("nobody's key") << int(Qt::Key_K) << "" << true;
  }
  // The filter sits on the editor, so it sees a press only if no route took the key earlier. It is
  // removed before the comparisons because a failing QCOMPARE returns at once. Comparing the whole
  // list also catches a second handler that runs for the same key.
  void theFirstMatchInOrderTakesTheKey() {
    QFETCH(int, key);
    QFETCH(QString, run);
    QFETCH(bool, reachesEdit);
    KeyCounter counter(key);
    Edit()->installEventFilter(&counter);
    QTest::keyClick(Edit(), Qt::Key(key), Qt::ControlModifier);
    Edit()->removeEventFilter(&counter);
    const std::vector<std::string> expected = run.isEmpty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{run.toStdString()};
    QCOMPARE(form_->runs, expected);
    QCOMPARE(counter.presses > 0, reachesEdit);
  }

  // BindDefaults sets nothing but Action and shows all five values of ActBind. BindOwn sets all
  // five itself and keeps them, including Enabled = False against an enabled command.
  void anItemTakesOnlyWhatItLeavesAtTheDefaults() {
    auto* defaults = static_cast<TMenuItem*>(form_->FindComponent("BindDefaults"));
    auto* own = static_cast<TMenuItem*>(form_->FindComponent("BindOwn"));
    QCOMPARE(defaults->Caption(), std::string("Bound"));
    QCOMPARE(defaults->Hint(), std::string("Bound|Bound hint"));
    QCOMPARE(defaults->ShortCut(), TShortCut(Ctrl | 'B'));
    QCOMPARE(defaults->ImageIndex(), 3);
    QVERIFY(defaults->Enabled());
    QCOMPARE(own->Caption(), std::string("Own"));
    QCOMPARE(own->Hint(), std::string("Own|Own hint"));
    QCOMPARE(own->ShortCut(), TShortCut(Ctrl | 'J'));
    QCOMPARE(own->ImageIndex(), 1);
    QVERIFY(!own->Enabled());
    // The item has no OnClick of its own, so triggering it runs the command's handler, and the
    // logged sender is the command, not the item.
    defaults->QtAction()->trigger();
    QCOMPARE(form_->runs, std::vector<std::string>{"ActionExecute:ActBind"});
  }

  // An item follows a change only if its value equals the command's old one. BindOwn starts as
  // false against true, so the first change is not meant for it, but it leaves both at false.
  void aCommandsChangeReachesTheItemsThatStillFollowIt() {
    auto* command = static_cast<TAction*>(form_->FindComponent("ActBind"));
    auto* defaults = static_cast<TMenuItem*>(form_->FindComponent("BindDefaults"));
    auto* own = static_cast<TMenuItem*>(form_->FindComponent("BindOwn"));
    command->SetEnabled(false);
    QVERIFY(!defaults->Enabled());
    QVERIFY(!defaults->QtAction()->isEnabled());
    QVERIFY(!own->Enabled());
    // Both now hold the command's value from before the change, so both follow it.
    command->SetEnabled(true);
    QVERIFY(defaults->Enabled());
    QVERIFY(own->Enabled());
  }

  // The two menus treat the same hint 'Short|Long' differently: an item of the main menu shows
  // what follows the bar, an item of a pop-up menu shows the text uncut.
  void highlightedItemsPutTheirHintInTheStatusBar_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::newRow("main menu: long part") << "MainN" << "Long";
    QTest::newRow("pop-up menu: whole hint") << "EditPopupX" << "Short|Long";
  }
  void highlightedItemsPutTheirHintInTheStatusBar() {
    QFETCH(QString, item);
    QFETCH(QString, text);
    // hover() emits the action's hovered signal directly, so no menu has to be opened. The text is
    // read from SimpleText because the layout sets SimplePanel, and AutoHint is what lets hints
    // into the bar.
    static_cast<TMenuItem*>(form_->FindComponent(qPrintable(item)))->QtAction()->hover();
    QCOMPARE(QString::fromStdString(static_cast<TStatusBar*>(form_->FindComponent("Status"))->SimpleText()), text);
  }
};

QTEST_MAIN(RoutingTest)
#include "tst_routing.moc"
