#pragma once

#include <QPointF>
#include <Qt>

class QFont;
class QPainter;
class QRect;
class QString;
class QTextEdit;

// Draws the labels of list items whose lists number from elsewhere than 1 (DocumentLists::ownLabel) over the
// text widget's viewport, where and as the layouts draw the labels of other lists, in the selection's colours
// where a selection covers them: the same for the layout that lays out only what shows as for Qt's own
// (tables), so both show "4." where the file starts at 4.
class ListLabels {
 public:
  static void paint(QTextEdit& edit, const QRect& area);
  // A list item's label as text, its first line's top left at `at`, with the painter's pen: for these labels and
  // for the numbers the on-demand layout draws.
  static void drawText(QPainter& painter, const QString& label, const QFont& font, Qt::LayoutDirection direction,
                       QPointF at);
};
