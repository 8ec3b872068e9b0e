#pragma once

#include <QStatusBar>
#include <QStringList>

// The status bar's face. A text wider than the bar goes on to a second line, and a third, instead of being cut
// off: the bar asks to grow to the lines' height (WantedHeightChanged), and what a third line cannot hold ends in
// "…". The lines are made again whenever the bar changes its width. The message (currentMessage) is the whole
// text.
class StatusBarWidget : public QStatusBar {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 3;

  using QStatusBar::QStatusBar;
  void SetText(const QString& text);
  // The lines the text is shown in, at the bar's width now.
  const QStringList& Lines() const { return lines_; }
  // Room for every line of the text (at least one), with two pixels above and below.
  int WantedHeight() const;
  // How wide a line may be: the bar less its margins and the sizing grip.
  int LineWidth() const;

 signals:
  void WantedHeightChanged(int height);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Refit();

  QString text_;
  QStringList lines_;
  int wanted_ = 0;
};
