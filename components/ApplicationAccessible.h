#pragma once

#include <QAccessibleObject>

// The application as assistive technology sees it: its windows are those on screen, so that a window created
// early and kept hidden (the About box) is not read out until it shows.
class ApplicationAccessible : public QAccessibleApplication {
 public:
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
};
