#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class TControl;
class ToolTipWindow;

// When and where tool tips appear. A tip comes after the pointer has rested 500 ms on a control that shows
// tool tips and has a tip text; moving straight from a control whose tip was shown onto another with a tip
// shows the new one at once. A tip goes 2500 ms after it came and stays away while the pointer stays on that
// control. Time is read from a clock that tests may replace; nothing here sleeps.
class ToolTipController : public QObject {
  Q_OBJECT

 public:
  using Clock = std::function<qint64()>;
  static constexpr qint64 kPause = 500;
  static constexpr qint64 kHidePause = 2500;
  // How far below the pointer's hot spot the tip's top edge lies.
  static constexpr int kPointerHeight = 20;

  ToolTipController();
  ~ToolTipController() override;

  // Milliseconds from any fixed origin; the default is a steady clock. Starts afresh: no tip, no control.
  void SetClock(Clock clock);
  // The pointer is at `globalPos`, over `control` (null: over nothing of ours that shows tips).
  void PointerAt(TControl* control, const QPoint& globalPos);
  // A key, a mouse button, the wheel or a menu command: the tip goes, and does not come back on this control.
  void Cancel();
  // The pointer left the program's windows: the tip goes, and coming back starts afresh.
  void PointerLeft();
  // Acts on the deadlines that have passed by the clock's time; the timer calls it, tests may too.
  void Poll();

  bool TipShown() const;
  QString TipText() const;
  QPoint TipPosition() const;

  // The tip's text for a control: the short part of its hint or of its nearest container with a hint, plus
  // " (shortcut)" for a button bound to a command with a shortcut. Empty: no tip.
  static QString TextFor(const TControl& control);

 private:
  enum class Phase { Off, Waiting, Showing, Expired };
  void Show();
  void Hide();
  void Schedule(qint64 deadline);

  Clock clock_;
  QTimer timer_;
  std::unique_ptr<ToolTipWindow> window_;
  QPointer<QWidget> control_;  // the widget of the control the pointer is on
  Phase phase_ = Phase::Off;
  qint64 deadline_ = 0;
  QPoint pointer_;
  QString text_;
};
