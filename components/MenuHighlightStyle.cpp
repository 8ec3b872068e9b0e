#include "components/MenuHighlightStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

MenuHighlightStyle::MenuHighlightStyle() { setParent(qApp); }

MenuHighlightStyle* MenuHighlightStyle::Shared() {
  static QPointer<MenuHighlightStyle> style;
  if (!style) style = new MenuHighlightStyle();
  return style;
}

int MenuHighlightStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
  if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Qt's styles draw a highlighted grayed item like any grayed one: the highlight goes under it first, in the
// colour of an enabled item's (a grayed item's palette is the disabled one, whose highlight is gray).
void MenuHighlightStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuItem && item && (item->state & State_Selected) && !(item->state & State_Enabled) &&
      item->menuItemType != QStyleOptionMenuItem::Separator) {
    painter->fillRect(item->rect, item->palette.brush(QPalette::Active, QPalette::Highlight));
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}
