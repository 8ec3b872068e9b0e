#include "components/MenuHighlightStyle.h"

#include <QApplication>
#include <QPointer>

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
