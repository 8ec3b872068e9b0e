#pragma once

class QRect;
class QTextEdit;

// Draws the leaders of tab stops (dots, hyphens, a line, equals signs, middle dots) across the gap each tab
// character leaves before the stop it reaches, over the text widget's viewport, in the tab's font and colour,
// or the selection's where a selection covers the tab: Qt's layouts leave that gap blank. Only the paragraphs
// shown are looked at, and only those with tab stops of their own cost more than a look at their format.
class TabLeaders {
 public:
  static void paint(QTextEdit& edit, const QRect& area);
};
