#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>

class QEvent;

// Type-ahead for the moments when the program is busy with one command: keys, clicks and wheel turns given
// meanwhile reach no window; they are kept in order and handed on once the program is free again, to the window
// that has the focus then, as if the command had taken no time. A person who presses Enter in the Open dialog
// and types on at once gets the keys in the document just opened, not in the one it replaces.
//
// The program is busy while a hold is alive (TInputHold::Scope) and, after the last one ends inside one of our
// handlers, until the outermost handler returns (see TApplication::Guard): a hold taken as a dialog closes keeps
// the input back until the command that showed the dialog is done. A hold that ends outside any handler hands
// on what it kept at once. A modal window that a command shows while
// input is held (a question, an error) gets the held input first and then takes what follows.
class TInputHold : public QObject {
 public:
  // Holds from construction; ends the hold on destruction.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  static void Begin();
  static void End();

  // Brackets one call of a handler of ours; the outermost bracket's end is when the program is free again.
  static void EnterHandler();
  static void LeaveHandler();

  static bool Holding();
  // The events held now; the number only, for tests of the timing.
  static std::size_t HeldCount();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct HeldEvent {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };

  TInputHold();
  static TInputHold& Instance();
  static bool IsHeldInput(const QEvent& event);
  static QObject* Target(const HeldEvent& held);
  void Watch();
  void Deliver();
  void Settle();

  int holds_ = 0;
  int handlerDepth_ = 0;
  bool untilHandlersReturn_ = false;  // the last hold ended inside a handler
  bool watching_ = false;
  const QEvent* delivering_ = nullptr;
  std::deque<HeldEvent> held_;
};
