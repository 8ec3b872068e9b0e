#include "components/StatusBarWidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>

namespace {
constexpr int kLeftMargin = 6;
constexpr int kRightMargin = 6;

// The text broken at word ends into lines of at most `width` pixels; the last line that may be shown takes the
// rest of the text, shortened with "…" when it does not fit.
QStringList Wrapped(const QString& text, const QFont& font, const QPaintDevice* device, int width) {
  QStringList lines;
  if (text.isEmpty()) return lines;
  QTextLayout layout(text, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == StatusBarWidget::kMaxLines - 1) {
      lines << QFontMetrics(font, device).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}
}  // namespace

void StatusBarWidget::SetText(const QString& text) {
  text_ = text;
  showMessage(text);
  Refit();
}

int StatusBarWidget::LineWidth() const {
  int width = contentsRect().width() - kLeftMargin - kRightMargin;
  if (const auto* grip = findChild<QSizeGrip*>(); grip && isSizeGripEnabled()) width -= grip->width();
  return std::max(width, 1);
}

int StatusBarWidget::WantedHeight() const {
  const QFontMetrics metrics = fontMetrics();
  const auto lines = static_cast<int>(std::max<qsizetype>(lines_.size(), 1));
  return metrics.height() + (lines - 1) * metrics.lineSpacing() + 4;
}

void StatusBarWidget::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  Refit();
}

void StatusBarWidget::Refit() {
  lines_ = Wrapped(text_, font(), this, LineWidth());
  update();
  if (const int wanted = WantedHeight(); wanted != wanted_) {
    wanted_ = wanted;
    emit WantedHeightChanged(wanted);
  }
}

// The bar's panel as the style draws it, and the lines in the middle of its height; the bar holds no items.
void StatusBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
  if (lines_.isEmpty()) return;
  const QFontMetrics metrics = fontMetrics();
  const int height = metrics.height() + static_cast<int>(lines_.size() - 1) * metrics.lineSpacing();
  int top = (this->height() - height) / 2;
  painter.setPen(palette().windowText().color());
  for (const QString& line : lines_) {
    const QRect rect(kLeftMargin, top, LineWidth(), metrics.height());
    painter.drawText(QStyle::visualRect(layoutDirection(), this->rect(), rect),
                     Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, line);
    top += metrics.lineSpacing();
  }
}
