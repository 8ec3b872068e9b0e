#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "components/TInputHold.h"

class QProgressDialog;

// Keeps the program alive while one handler reads or writes a large document: the work calls Step often, and
// Step lets the event loop run (painting, the clock's ticks) at least every kPumpInterval, shows a small
// progress window once the work has lasted kShowAfter, and reports whether the user pressed Esc. Meanwhile no
// key or click reaches any window, so no second command can start; they are held back (TInputHold) and delivered
// in order once the handler is done, as they would be after a handler that ran without a break (Esc excepted).
class TBusyProgress : public QObject {
 public:
  explicit TBusyProgress(std::string caption);
  ~TBusyProgress() override;
  TBusyProgress(const TBusyProgress&) = delete;
  TBusyProgress& operator=(const TBusyProgress&) = delete;

  // `done` of `total` units of work (total 0: unknown). False once the user has cancelled.
  bool Step(std::uint64_t done, std::uint64_t total);
  // Lets the event loop run now, whenever it last ran: before a step that cannot be broken up, so that the
  // window's stop is that step's alone. False once the user has cancelled.
  bool Breathe();
  bool Cancelled() const { return cancelled_; }
  bool Shown() const;

  // The innermost TBusyProgress alive, or null: work far below the handler reports through it.
  static TBusyProgress* Current() { return current_; }
  // Step of the current one without a new figure; true when there is none.
  static bool Tick();
  // Runs `work`, a call that may block for long (a flush to the disk), on a thread of its own while the current
  // one keeps the window alive, and gives its result; without a current one, simply runs it.
  static bool WhileBlocked(const std::function<bool()>& work);

  static constexpr std::chrono::milliseconds kPumpInterval{40};
  static constexpr std::chrono::milliseconds kShowAfter{500};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Clock = std::chrono::steady_clock;
  void pump();

  std::string caption_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastPump_ = start_;
  std::uint64_t done_ = 0, total_ = 0;
  bool cancelled_ = false;
  TInputHold::Scope hold_;  // before the filter of this object, which must see Esc first
  QPointer<QWidget> owner_;  // the window active when the work began
  QPointer<QProgressDialog> window_;
  TBusyProgress* outer_;
  static TBusyProgress* current_;
};
