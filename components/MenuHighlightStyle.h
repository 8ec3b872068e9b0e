#pragma once

#include <QProxyStyle>

// How the program's menus answer the pointer and the arrow keys: a grayed item is highlighted like any other
// (it still runs nothing, and its caption stays grayed on the highlight), so the status bar shows the hint of
// the item under the pointer, grayed or not.
class MenuHighlightStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // The style of the menus that draw their items the usual way; lives as long as the Qt application.
  static MenuHighlightStyle* Shared();

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;

 protected:
  MenuHighlightStyle();
};
