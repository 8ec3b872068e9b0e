#pragma once

#include <QPointer>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "components/TInputHold.h"
#include "components/ToolTipController.h"

class QKeyEvent;
class QObject;
class TApplicationEvents;
class TControl;
class TForm;

// The one application object: title, icon, the forms it owns, the event loop with its error guard and idle
// moment, the record of which form last took the keyboard focus, and the error display.
class TApplication {
 public:
  TApplication() = default;
  // Takes down no window that is still there: see the definition.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Makes the Qt application when none exists yet (a test may have made one) and hooks the event loop.
  void Initialize();
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  void SetIcon(const std::string& imageName);

  // Creates a form and keeps it for the whole run; the first form created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>(nullptr);
    reference = form.get();
    AddForm(std::move(form));
  }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  std::vector<TForm*> Forms() const;
  // Destroys the forms, last created first.
  void FreeForms();

  // Shows the main form, runs the loop until the quit request, destroys the forms; returns the exit code.
  int Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Runs `handler`; an error that leaves it goes to the error display instead of unwinding into Qt. Input held
  // during a handler is delivered when the outermost one returns.
  template <class F>
  void Guard(F&& handler) noexcept {
    TInputHold::EnterHandler();
    try {
      handler();
    } catch (...) {
      HandleException(std::current_exception());
    }
    TInputHold::LeaveHandler();
  }
  void HandleException(std::exception_ptr error) noexcept;
  // The error box: caption the title, the message with the period rule, the stop icon and OK.
  void ShowException(const std::string& message);
  // The message as the error box shows it: "." appended when the last character's code is above ".".
  static std::string ErrorText(const std::string& message);
  // The start-up failure box: "Application Error" with class, module, address and message.
  void ShowStartupFailure(std::exception_ptr error);
  static std::string StartupFailureText(std::exception_ptr error);

  // The focused-form record.
  TForm* FocusedForm() const { return focused_; }
  void FocusArrived(TForm* form);
  void PushFocusedForm(TForm* modal);
  void PopFocusedForm();
  void FormDestroyed(TForm* form);
  // The control that holds the keyboard focus, when it is one of ours. While a menu bar or menu holds the keys,
  // the control they go back to when it closes.
  TControl* FocusedControl() const;

  // The hint text of the moment; status bars that show hints by themselves follow it.
  const std::string& CurrentHint() const { return hint_; }
  void SetHint(std::string hint);
  // What the loop does each time it is about to wait: the long part of the hint of the control under the
  // pointer or of its nearest container with a hint (empty outside the program's windows), and the
  // commands of the shown tool buttons refreshed unless the last message changed nothing they depend on.
  // Nothing happens while a menu is open.
  void Idle();
  ToolTipController& ToolTips();

  // Offers a key to the menus and commands of the focused form before the focused control sees it.
  // An Alt+character that no shortcut took opens the main menu's entry it picks (see TMainMenu).
  bool RouteKey(QObject* receiver, QKeyEvent& event);
  void FocusIn(QWidget* widget);

 private:
  void AddForm(std::unique_ptr<TForm> form);
  bool OpenMenuByCharacter(TForm& form, const QKeyEvent& event);

  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TApplicationEvents* events_ = nullptr;
  QPointer<QWidget> underPointer_;
  QPointer<QWidget> focusBeforeMenu_;  // the last widget other than a menu bar or menu to take the focus  // a child of the Qt application, which deletes it
  TForm* focused_ = nullptr;
  std::vector<TForm*> savedFocused_;
  std::string hint_;
  QPointer<ToolTipController> toolTips_;  // a child of the Qt application; FreeForms ends it
  bool terminated_ = false;
  bool showingError_ = false;
};

extern TApplication* const Application;
