#include "components/TApplication.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <typeinfo>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/Hint.h"
#include "components/AccessibleRoles.h"
#include "components/ShortCut.h"
#include "components/StandardComponents.h"
#include "components/TApplicationEvents.h"
#include "components/TForm.h"
#include "components/TMainMenu.h"
#include "components/ToolTipController.h"
#include "components/TResources.h"

namespace {
TApplication theApplication;

int fakeArgc = 1;
char programName[] = "skripta";
char* fakeArgv[] = {programName, nullptr};

struct ErrorInfo {
  std::string className;
  std::string message;
  const void* address = nullptr;
};

ErrorInfo Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), e.Address()};
  } catch (const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    ErrorInfo info{status == 0 && name ? name : typeid(e).name(), e.what(), nullptr};
    std::free(name);
    return info;
  } catch (...) {
    return {"Exception", "", nullptr};
  }
}

bool IsAbort(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string HexAddress(std::uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
  return text;
}
}  // namespace

TApplication* const Application = &theApplication;

TApplication::~TApplication() {
  // Forms still here mean that the process is ending by exit() from inside the run, which is how Qt ends it when
  // the connection to the display is lost (the X server ended, or cut us off). Their windows cannot be taken
  // down without that connection, and trying crashes; the system takes the memory back anyway.
  for (auto& form : forms_) static_cast<void>(form.release());
}

void TApplication::Initialize() {
  // Before the application object: the accessibility bridge may ask for the application's account at once.
  AccessibleRoles::Install();
  if (!QApplication::instance()) new QApplication(fakeArgc, fakeArgv);
  QApplication::setQuitOnLastWindowClosed(false);
  RegisterStandardComponents();
  if (!events_) {
    events_ = new TApplicationEvents();
    events_->setParent(qApp);
    qApp->installEventFilter(events_);
  }
  terminated_ = false;
}

void TApplication::SetTitle(std::string title) {
  // Not Qt's application display name: Qt would append it to every other window's title ("About — Скрипта").
  title_ = std::move(title);
}

void TApplication::SetIcon(const std::string& imageName) {
  QApplication::setWindowIcon(QIcon(QString::fromStdString(TResources::ImagePath(imageName))));
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  forms_.push_back(std::move(form));
  forms_.back()->HintChanged();
}

std::vector<TForm*> TApplication::Forms() const {
  std::vector<TForm*> forms;
  for (const auto& f : forms_) forms.push_back(f.get());
  return forms;
}

void TApplication::FreeForms() {
  for (TForm* f : Forms()) f->Hide();
  while (!forms_.empty()) forms_.pop_back();
  delete toolTips_.data();
  hint_.clear();
  focused_ = nullptr;
  savedFocused_.clear();
}

int TApplication::Run() {
  if (TForm* main = MainForm()) main->Show();
  if (!terminated_) QApplication::exec();
  FreeForms();
  return 0;
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  try {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (IsAbort(error)) return;
    ShowException(Describe(error).message);
  } catch (...) {
    std::fputs("skripta: an error occurred while showing an error\n", stderr);
  }
}

std::string TApplication::ErrorText(const std::string& message) {
  const QString text = QString::fromStdString(message);
  if (!text.isEmpty() && text.back().unicode() > u'.') return message + ".";
  return message;
}

void TApplication::ShowException(const std::string& message) {
  // One box at a time: a handler that fails on every tick must not stack boxes without end.
  if (showingError_) {
    std::fprintf(stderr, "skripta: %s\n", ErrorText(message).c_str());
    return;
  }
  showingError_ = true;
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_), QString::fromStdString(ErrorText(message)),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  showingError_ = false;
}

std::string TApplication::StartupFailureText(std::exception_ptr error) {
  const ErrorInfo info = Describe(error);
  Dl_info module{};
  std::string moduleName = std::filesystem::path("/proc/self/exe").filename().string();
  std::uintptr_t offset = 0;
  if (info.address && dladdr(info.address, &module) && module.dli_fname) {
    moduleName = std::filesystem::path(module.dli_fname).filename().string();
    offset = reinterpret_cast<std::uintptr_t>(info.address) - reinterpret_cast<std::uintptr_t>(module.dli_fbase);
  }
  if (moduleName.empty() || moduleName == "exe") {
    moduleName = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  }
  const bool needsPeriod = !info.message.empty() && info.message.back() != '.';
  return Format(ComponentStrings::SStartupFailure,
                {info.className, moduleName, HexAddress(offset), info.message, needsPeriod ? "." : ""});
}

void TApplication::ShowStartupFailure(std::exception_ptr error) {
  QMessageBox box(QMessageBox::Critical, ComponentStrings::SApplicationError,
                  QString::fromStdString(StartupFailureText(error)), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void TApplication::FocusArrived(TForm* form) {
  if (form == focused_) return;
  TForm* previous = focused_;
  focused_ = form;
  if (previous) previous->DoDeactivate();
  form->DoActivate();
}

void TApplication::PushFocusedForm(TForm* modal) {
  savedFocused_.push_back(focused_);
  focused_ = modal;
}

void TApplication::PopFocusedForm() {
  focused_ = savedFocused_.empty() ? nullptr : savedFocused_.back();
  if (!savedFocused_.empty()) savedFocused_.pop_back();
}

void TApplication::FormDestroyed(TForm* form) {
  if (focused_ == form) focused_ = nullptr;
  std::erase(savedFocused_, form);
}

namespace {
// The menu bar takes the keyboard focus while it is worked from the keyboard (a tap of Alt, the arrow keys),
// and an open menu may take it too; the focus goes back to the control that had it when the menu closes.
bool HoldsKeysForAMenu(const QWidget* widget) { return widget->inherits("QMenuBar") || widget->inherits("QMenu"); }
}  // namespace

TControl* TApplication::FocusedControl() const {
  QWidget* focus = QApplication::focusWidget();
  if (focus && HoldsKeysForAMenu(focus)) {
    focus = focusBeforeMenu_ && focusBeforeMenu_->window() == focus->window() ? focusBeforeMenu_.data() : nullptr;
  }
  return TControl::FromWidget(focus);
}

void TApplication::SetHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  for (TForm* f : Forms()) f->HintChanged();
}

ToolTipController& TApplication::ToolTips() {
  if (!toolTips_) {
    toolTips_ = new ToolTipController();
    toolTips_->setParent(qApp);
  }
  return *toolTips_;
}

namespace {
std::string HintOf(const QWidget* widget) {
  const TControl* under = TControl::FromWidget(widget);
  while (under && under->Hint().empty()) under = under->Parent();
  return under ? Hint::LongPart(under->Hint()) : std::string();
}
}  // namespace

namespace {
// A menu is open, or the menu bar is being worked from the keyboard: its entries own the hint.
bool MenuActive() {
  if (QApplication::activePopupWidget()) return true;
  const QWidget* focus = QApplication::focusWidget();
  return focus && focus->inherits("QMenuBar");
}
}  // namespace

void TApplication::Idle() {
  if (MenuActive()) return;
  // Where the pointer is costs a round trip to the display server: after nothing but timer ticks (the clock's,
  // a hundred a second) it cannot have moved, and the last answer stands.
  if (!events_ || events_->TakeAnythingButTicks()) underPointer_ = QApplication::widgetAt(QCursor::pos());
  const QWidget* under = underPointer_;
  if (!under) ToolTips().PointerLeft();
  SetHint(HintOf(under));
  if (events_ && events_->LastMessageQuiet()) return;
  for (TForm* f : Forms()) f->UpdateActions();
}

void TApplication::FocusIn(QWidget* widget) {
  if (!HoldsKeysForAMenu(widget)) focusBeforeMenu_ = widget;
  TForm* form = TForm::FromWindow(widget->window());
  if (form) Guard([&] { FocusArrived(form); });
}

bool TApplication::RouteKey(QObject* receiver, QKeyEvent& event) {
  if (QApplication::activePopupWidget()) return false;
  QWidget* focus = QApplication::focusWidget();
  if (!focus || receiver != focus) return false;
  TForm* form = TForm::FromWindow(focus->window());
  if (!form || !form->AcceptsKeys()) return false;
  const TShortCut shortCut = ShortCut::FromKeyEvent(event);
  bool taken = false;
  if (shortCut == ShortCut::None) {
    // A key with no shortcut code ("?" of the Help menu) can still be a menu bar's accelerator.
    if (event.type() == QEvent::KeyPress) Guard([&] { taken = OpenMenuByCharacter(*form, event); });
    return taken;
  }
  if (event.type() == QEvent::ShortcutOverride) {
    Guard([&] { taken = form->HasShortCut(shortCut); });
    if (taken) event.accept();
    return taken;
  }
  Guard([&] { taken = form->IsShortCut(shortCut) || OpenMenuByCharacter(*form, event); });
  return taken;
}

bool TApplication::OpenMenuByCharacter(TForm& form, const QKeyEvent& event) {
  if (!form.Menu() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) ||
      !(event.modifiers() & Qt::AltModifier)) {
    return false;
  }
  const QString text = event.text();
  // Alt turns the text off on some systems; then the key itself stands for the character, where it is one.
  const bool keyIsCharacter = event.key() > 0 && event.key() <= 0xFFFF;
  const QChar ch = text.size() == 1 && text[0].isPrint() ? text[0]
                   : keyIsCharacter                         ? QChar(static_cast<char16_t>(event.key()))
                                                            : QChar();
  // Punctuation counts too: the Help menu's accelerator is "?", typed with Shift held.
  return ch.isPrint() && !ch.isSpace() && form.Menu()->OpenByCharacter(ch);
}
