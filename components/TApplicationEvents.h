#pragma once

#include <QObject>
#include <QPoint>

// Sees every event before its receiver: keys go to the shortcut routing, focus arrivals to the focused-form
// record, pointer moves, keys, buttons and the wheel to the tool tips. Also brings the loop's idle moment to
// the application, and remembers whether the last message before it was one after which the commands need
// no refresh.
class TApplicationEvents : public QObject {
  Q_OBJECT

 public:
  TApplicationEvents();
  ~TApplicationEvents() override;

  // True when the last message was a pointer move that did not move the pointer, or the editor's caret blink.
  bool LastMessageQuiet() const { return lastQuiet_; }
  // True, once, when a message other than a timer tick came since the last call: only then can the widget under
  // the pointer have changed.
  bool TakeAnythingButTicks();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PointerMoved(const QPoint& globalPos, quint64 timestamp);
  void PointerEntered();

  bool lastQuiet_ = false;
  bool anythingButTicks_ = true;
  bool hasPointer_ = false;
  QPoint lastPointer_;
  quint64 lastMoveTime_ = 0;
};
