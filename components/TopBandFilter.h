#pragma once

#include <QObject>

class QWidget;

// Takes a stays-on-top window out of the top band while a modal window blocks it, so that the modal window
// shows above it, and puts it back when it is unblocked. Only the native window's state changes: the widget
// keeps its flags. Lives as a child of the window it watches.
class TopBandFilter : public QObject {
  Q_OBJECT

 public:
  explicit TopBandFilter(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(bool blocked);

  QWidget& window_;
};
