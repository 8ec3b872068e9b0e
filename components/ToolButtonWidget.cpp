/*
 * Switches a tool button between its normal face and a blank gap, and gives the gap its own
 * accessible role.
 */
#include "components/ToolButtonWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
// A separator is a gap, not a button: assistive tools are told so.
QAccessibleInterface* SeparatorAccessible(const QString& className, QObject* object) {
  auto* button = qobject_cast<ToolButtonWidget*>(object);
  // Null declines the object, so an ordinary button keeps the interface Qt would give it.
  if (className != QLatin1String("ToolButtonWidget") || !button || !button->IsSeparator()) return nullptr;
  return new QAccessibleWidget(button, QAccessible::Separator);
}
}  // namespace

void ToolButtonWidget::SetSeparator(bool separator) {
  // The static's initialiser runs once, so the factory is not installed again for later buttons.
  static const bool installed = [] {
    QAccessible::installFactory(SeparatorAccessible);
    return true;
  }();
  (void)installed;
  separator_ = separator;
  setAttribute(Qt::WA_TransparentForMouseEvents, separator);
  update();
}

void ToolButtonWidget::paintEvent(QPaintEvent* event) {
  if (!separator_) QToolButton::paintEvent(event);
}
