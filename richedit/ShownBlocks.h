#pragma once

#include <QTextCharFormat>
#include <functional>
#include <optional>

class QRect;
class QRectF;
class QTextBlock;
class QTextEdit;

// The paragraphs of a text widget that reach into an area of its viewport, for what the editor draws over its
// layout's painting (list labels, tab leaders): the same for the layout that lays out only what shows as for
// Qt's own (tables), whose cells can reach higher than the blocks before them.
class ShownBlocks {
 public:
  // Calls `visit` with each laid-out block reaching into `area` (viewport coordinates) and its bounds in the
  // document, whose top left is where its layout's lines are placed from.
  static void forEach(const QTextEdit& edit, const QRect& area,
                      const std::function<void(const QTextBlock&, const QRectF&)>& visit);
  // The format of the selection that covers the document position, as the layouts choose it (the text widget's
  // own selection over extra ones); none when no selection does.
  static std::optional<QTextCharFormat> selectionAt(const QTextEdit& edit, int position);
};
