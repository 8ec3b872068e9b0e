#include "components/TForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "components/Colors.h"
#include "components/ComponentStrings.h"
#include "components/Format.h"
#include "components/FrameArrival.h"
#include "components/FormWindow.h"
#include "components/TAction.h"
#include "components/TActionList.h"
#include "components/TApplication.h"
#include "components/TFont.h"
#include "components/TLayoutReader.h"
#include "components/TMainMenu.h"
#include "components/TPopupMenu.h"
#include "components/TResources.h"
#include "components/TStatusBar.h"
#include "components/TToolBar.h"
#include "components/TToolButton.h"
#include "components/TopBandFilter.h"

namespace {
constexpr const char* SNoWindow = "Cannot create the window";

template <class T, class Map>
T ReadEnum(const Map& names, const TLayoutValue& value, const std::string& where) {
  const auto found = names.find(value.AsIdentifier(where));
  if (found == names.end()) throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
  return found->second;
}

// The form a modal form hands the activation back to: the active one, else the one that last had the focus
// (an activation may still be on its way), else the main form.
TForm* FormToReturnTo(const TForm* modal) {
  TForm* active = TForm::FromWindow(QApplication::activeWindow());
  for (TForm* form : {active, Application->FocusedForm(), Application->MainForm()}) {
    if (form && form != modal && form->Window().isVisible()) return form;
  }
  return nullptr;
}

// Where a window of this outer size lies centred on `area`: truncating division, never left of or above it.
QPoint CentredIn(const QRect& area, const QSize& frame) {
  return area.topLeft() + QPoint(std::max(0, (area.width() - frame.width()) / 2),
                                 std::max(0, (area.height() - frame.height()) / 2));
}

// Centres the form by its outer size on the primary screen, or on `wanted` when it would land elsewhere.
void PlaceCentred(TForm& form, const QScreen* wanted) {
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  const QSize frame = FrameArrival::OuterGeometry(form.Window()).size();
  QPoint place = CentredIn(primary->geometry(), frame);
  const QScreen* landed = QGuiApplication::screenAt(QRect(place, frame).center());
  if (wanted && wanted != (landed ? landed : primary)) place = CentredIn(wanted->geometry(), frame);
  form.SetBounds(place.x(), place.y(), form.Width(), form.Height());
}
}  // namespace

TForm::TForm(TComponent* owner, std::string className, std::string_view layoutName, const THandlerTable& handlers)
    : TControl(owner, new FormWindow(*this)), className_(std::move(className)) {
  SetVisible(false);
  TLayoutReader(*this, handlers).Read(layoutName, className_);
  // The native window exists from creation on, hidden, as for any window of the program.
  Window().winId();
  new TopBandFilter(Window());
}

TForm::~TForm() {
  if (modalLoop_) modalLoop_->exit();
  Application->FormDestroyed(this);
}

TForm* TForm::FromWindow(const QWidget* window) { return dynamic_cast<TForm*>(TControl::FromWidget(window)); }

FormWindow& TForm::Window() const { return *static_cast<FormWindow*>(Widget()); }

QWidget* TForm::ClientWidget() const { return Window().Client(); }

void TForm::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  static const PropertyTable<TForm> table{
      {"ClientWidth", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         f.SetBounds(f.Left(), f.Top(), v.AsInt(r.Where("ClientWidth")), f.Height());
       }},
      {"ClientHeight", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         f.SetBounds(f.Left(), f.Top(), f.Width(), v.AsInt(r.Where("ClientHeight")));
       }},
      {"Caption", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         f.caption_ = v.AsString(r.Where("Caption"));
         f.Window().setWindowTitle(QString::fromStdString(f.caption_));
       }},
      {"Color", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         QPalette palette = f.Window().palette();
         palette.setColor(QPalette::Window, ColorFromName(v.AsIdentifier(r.Where("Color")), r.Where("Color")));
         f.Window().setPalette(palette);
         f.Window().setAutoFillBackground(true);
       }},
      {"Icon", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         const std::string path = TResources::ImagePath(v.AsString(r.Where("Icon")));
         f.Window().setWindowIcon(QIcon(QString::fromStdString(path)));
       }},
      {"Menu", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         r.Reference<TMainMenu>(v, "Menu", [&f](TMainMenu* m) {
           f.menu_ = m;
           f.Window().SetMenuBar(m->MenuBar());
         });
       }},
      {"ActiveControl", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         r.Reference<TControl>(v, "ActiveControl", [&f](TControl* c) { f.activeControl_ = c; });
       }},
      {"OnActivate", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) { f.onActivate_ = r.Handler(v, "OnActivate"); }},
      {"OnDeactivate", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         f.onDeactivate_ = r.Handler(v, "OnDeactivate");
       }},
      {"BorderStyle", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         static const std::unordered_map<std::string, TBorderStyle> names{{"bsSizeable", TBorderStyle::bsSizeable},
                                                                          {"bsDialog", TBorderStyle::bsDialog}};
         f.borderStyle_ = ReadEnum<TBorderStyle>(names, v, r.Where("BorderStyle"));
       }},
      {"BorderIcons", [](TForm&, const TLayoutValue& v, TLayoutReader& r) {
         // The border style decides the frame's buttons; the set is checked but adds nothing.
         for (const std::string& icon : v.AsSet(r.Where("BorderIcons"))) {
           if (icon != "biSystemMenu" && icon != "biMinimize" && icon != "biMaximize") {
             throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {r.Where("BorderIcons")}));
           }
         }
       }},
      {"FormStyle", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         static const std::unordered_map<std::string, TFormStyle> names{{"fsNormal", TFormStyle::fsNormal},
                                                                        {"fsStayOnTop", TFormStyle::fsStayOnTop}};
         f.SetFormStyle(ReadEnum<TFormStyle>(names, v, r.Where("FormStyle")));
       }},
      {"Position", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         static const std::unordered_map<std::string, TPosition> names{{"poDesigned", TPosition::poDesigned},
                                                                       {"poScreenCenter", TPosition::poScreenCenter}};
         f.position_ = ReadEnum<TPosition>(names, v, r.Where("Position"));
       }},
      {"PixelsPerInch", [](TForm&, const TLayoutValue& v, TLayoutReader& r) {
         if (v.AsInt(r.Where("PixelsPerInch")) != 96) {
           throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {r.Where("PixelsPerInch")}));
         }
       }},
      {"TextHeight", [](TForm& f, const TLayoutValue& v, TLayoutReader& r) {
         f.designTextHeight_ = v.AsInt(r.Where("TextHeight"));
       }},
  };
  if (Apply(table, *this, name, value, reader)) return;
  if (name.starts_with("Font.") && font_.ReadProperty(name.substr(5), value, reader)) {
    Window().setFont(font_.Font());
    return;
  }
  TControl::ReadProperty(name, value, reader);
}

void TForm::InsertChild(TComponent& child, TLayoutReader& reader) {
  // Components without a widget (menus, command lists, timers, dialogs) simply belong to the form.
  if (dynamic_cast<TControl*>(&child)) TControl::InsertChild(child, reader);
}

void TForm::Loaded() {
  // Found once: this runs at every idle moment, a hundred times a second while the clock ticks.
  for (TComponent* c : Components()) {
    if (auto* button = dynamic_cast<TToolButton*>(c); button && button->Action()) commandButtons_.push_back(button);
  }
  ApplyBorder();
  const int actual = font_.TextHeight();
  // Laid out for one text height; a font that sets text taller or shorter scales the whole window.
  if (designTextHeight_ > 0 && actual > 0 && actual != designTextHeight_) ScaleBy(actual, designTextHeight_);
  ApplyBounds();
  AlignControls();
  WatchResize();
}

void TForm::ApplyBorder() {
  if (borderStyle_ != TBorderStyle::bsDialog) return;
  Window().setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void TForm::ScaleBy(int m, int d) {
  const int left = Left(), top = Top();
  TControl::ScaleBy(m, d);
  SetBounds(left, top, Width(), Height());  // scaling moves nothing: only sizes and the places inside change
}

void TForm::ApplyBounds() {
  // Left and Top are the frame's corner. QWidget::move() turns them into the client's place with the frame it saw
  // at the last move, which can be older than the frame the window manager has since announced; the window
  // system's own frame is current.
  const QWindow* handle = Window().windowHandle();
  if (handle && Window().isVisible()) {
    const QMargins frame = handle->frameMargins();
    Window().setGeometry(QRect(QPoint(Left() + frame.left(), Top() + frame.top()), Window().size()));
  } else {
    Window().move(Left(), Top());
  }
  // A dialog frame's fixed size from an earlier call would clamp the new one.
  if (borderStyle_ == TBorderStyle::bsDialog) {
    Window().setMinimumSize(0, 0);
    Window().setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  Window().SetClientSize(Width(), Height());
  if (borderStyle_ == TBorderStyle::bsDialog) Window().setFixedSize(Window().size());
}

void TForm::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (visible) {
    Window().show();
  } else {
    Window().hide();
  }
}

void TForm::CenterOnScreen() {
  // With several monitors the window joins the active window's monitor when it would land on another.
  const QWidget* active = QApplication::activeWindow();
  const QPointer<QScreen> wanted = active ? QGuiApplication::screenAt(active->frameGeometry().center()) : nullptr;
  PlaceCentred(*this, wanted);
  position_ = TPosition::poDesigned;
  // Under X11 the outer size is known only once the window manager has framed the window: centre again then.
  if (!FrameArrival::Framed(Window())) {
    new FrameArrival(Window(), [this, wanted] { PlaceCentred(*this, wanted); });
  }
}

void TForm::Show() {
  if (position_ == TPosition::poScreenCenter) CenterOnScreen();
  SetVisible(true);
  Window().raise();
  Window().activateWindow();
  if (activeControl_) activeControl_->Widget()->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::Hide() { SetVisible(false); }

void TForm::Close() { Window().close(); }

bool TForm::CloseRequested() {
  if (Modal()) {
    SetModalResult(mrCancel);
    return false;
  }
  if (Application->MainForm() == this) Application->Terminate();
  return true;
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (modalLoop_ && result != mrNone) modalLoop_->exit();
}

int TForm::ShowModal() {
  TForm* returnTo = FormToReturnTo(this);
  Application->PushFocusedForm(this);
  modalResult_ = mrNone;
  Window().setWindowModality(Qt::ApplicationModal);
  // Owned by the window it returns to, as a dialog is: the window manager frames it as that window's dialog
  // (openbox gives an ownerless dialog frame no caption bar at all) and keeps it above that window.
  Window().windowHandle()->setTransientParent(returnTo ? returnTo->Window().windowHandle() : nullptr);
  Show();
  DoActivate();
  QEventLoop loop;
  modalLoop_ = &loop;
  while (modalResult_ == mrNone) {
    if (Application->Terminated()) {
      modalResult_ = mrCancel;
      break;
    }
    loop.exec();
  }
  modalLoop_ = nullptr;
  const bool stillActive = QApplication::activeWindow() == &Window() || !QApplication::activeWindow();
  DoDeactivate();
  Hide();
  Window().setWindowModality(Qt::NonModal);
  Application->PopFocusedForm();
  if (returnTo && stillActive) returnTo->Window().activateWindow();
  return modalResult_;
}

void TForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  FormWindow& window = Window();
  const bool shown = window.isVisible();
  const Qt::WindowStates states = window.windowState();
  const QRect geometry = window.geometry();
  QWidget* focus = window.focusWidget();
  window.setWindowFlag(Qt::WindowStaysOnTopHint, style == TFormStyle::fsStayOnTop);
  formStyle_ = style;
  if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen))) window.setGeometry(geometry);
  window.setWindowState(states);
  if (!shown) return;
  window.show();
  if (!window.windowHandle()) throw EOutOfResources(SNoWindow);
  window.activateWindow();
  // A platform that never saw the window lose the focus reports no change of focus window, and the widgets
  // would stay inactive.
  if (QGuiApplication::focusWindow() == window.windowHandle() && QApplication::activeWindow() != &window) {
    QApplication::setActiveWindow(&window);
  }
  if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
}

bool TForm::AcceptsKeys() const {
  const QWidget* modal = QApplication::activeModalWidget();
  return Window().isVisible() && Window().isEnabled() && (!modal || modal == &Window());
}

void TForm::DoActivate() {
  if (onActivate_) onActivate_(this);
}

void TForm::DoDeactivate() {
  if (onDeactivate_) onDeactivate_(this);
}

bool TForm::OfferShortCut(TShortCut shortCut, bool execute) {
  for (TControl* c = Application->FocusedControl(); c; c = c->Parent()) {
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(shortCut, execute)) return true;
  }
  if (menu_ && menu_->IsShortCut(shortCut, execute)) return true;
  for (TComponent* c : Components()) {
    auto* list = dynamic_cast<TActionList*>(c);
    if (list && list->IsShortCut(shortCut, execute)) return true;
  }
  return false;
}

bool TForm::IsShortCut(TShortCut shortCut) { return OfferShortCut(shortCut, true); }

bool TForm::HasShortCut(TShortCut shortCut) { return OfferShortCut(shortCut, false); }

void TForm::HintChanged() {
  for (TComponent* c : Components()) {
    if (auto* bar = dynamic_cast<TStatusBar*>(c); bar && bar->AutoHint()) bar->SetSimpleText(Application->CurrentHint());
  }
}

void TForm::UpdateActions() {
  if (!Window().isVisible() || !AcceptsKeys()) return;
  for (TToolButton* button : commandButtons_) {
    if (button->Action() && button->ShownOnScreen()) button->Action()->Update();
  }
}

void TForm::BindFailed(std::string_view name) const {
  throw EReadError(Format(ComponentStrings::SUnknownReference, {Name(), name}));
}
