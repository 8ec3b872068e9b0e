#pragma once

class QRect;
class QTextEdit;

// Draws the labels of list items whose lists number from elsewhere than 1 (DocumentLists::ownLabel) over the
// text widget's viewport, where and as the layouts draw the labels of other lists: the same for the layout that
// lays out only what shows as for Qt's own (tables), so both show "4." where the file starts at 4.
class ListLabels {
 public:
  static void paint(QTextEdit& edit, const QRect& area);
};
