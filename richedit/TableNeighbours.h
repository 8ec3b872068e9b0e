#pragma once

class QTextBlock;

// The empty paragraphs beside a table. Qt's layout hides an empty block right before or right after a table, as
// a web page would, and a frame always has a block in front of a table at its start that holds no paragraph;
// a word processor shows an empty paragraph there as a blank line, and a save writes it.
class TableNeighbours {
 public:
  // `block` is an empty paragraph of the text that a table follows: it shows, and is written, as one.
  static void markBeforeTable(const QTextBlock& block);
  // The block right before a table holds a paragraph of the text, not only Qt's place before the table.
  static bool holdsParagraph(const QTextBlock& block);

  // An empty block right after a table, which Qt's layout hides and a save leaves out: an empty paragraph read
  // after a table takes the block after it, which shows; this one keeps the paragraph's formats, for text typed
  // into it. False where the block holds RTF kept with its paragraph.
  static bool isHiddenAfterTable(const QTextBlock& block);
  // The block is one that Qt's layout hides right after a table, with a paragraph after it: the caret shown
  // nowhere there, it is no place for the caret of its own.
  static bool hidesCaret(const QTextBlock& block);
};
