#pragma once

class QTextDocument;

// A row's height (\trrhN: at least N twips, exactly when negative) shows as padding of its tallest cell, on the
// side its vertical alignment leaves free, since Qt's tables make each row as tall as its content and have no
// height of their own. The room is measured on the laid-out document once, when it is opened: text typed into
// the row later adds to it. A row whose content is taller than an exact height shows all of it (Qt's cells do
// not clip).
class RowHeights {
 public:
  // Gives the rows of `document`'s tables their heights; neither an undo step nor a change of the document.
  static void show(QTextDocument& document);
};
