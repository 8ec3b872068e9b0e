#include "components/StatusBarWidget.h"

#include <QFontMetrics>
#include <QSizeGrip>

void StatusBarWidget::SetText(const QString& text) {
  text_ = text;
  ShowFitted();
}

void StatusBarWidget::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  ShowFitted();
}

// The message has the bar's width less the sizing grip and a few pixels of margin on either side.
void StatusBarWidget::ShowFitted() {
  int room = contentsRect().width() - 8;
  if (const auto* grip = findChild<QSizeGrip*>(); grip && isSizeGripEnabled()) room -= grip->width();
  showMessage(fontMetrics().elidedText(text_, Qt::ElideRight, std::max(room, 0)));
}
