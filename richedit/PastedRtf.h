#pragma once

class QTextDocument;

// RTF pasted from another file, or from a copy of the document, is read into a document of its own first. What
// that document keeps as RTF (notes, field instructions, kept groups and pictures) names fonts by the numbers of
// the file it came from, and its fields and kept items need numbers that the document pasted into does not give
// its own: each of them is written once, where its number first comes. Its lists are numbered by its own list
// table, which the document pasted into lacks.
class PastedRtf {
 public:
  struct Numbers {
    int fields = 0, keptItems = 0;
  };
  // The highest numbers of `document`'s fields and kept items.
  static Numbers highest(const QTextDocument& document);
  // Gives the kept RTF of `pasted` the font numbers of `target`'s font table, to which it adds the fonts it
  // lacks, and its lists the numbers of `target`'s list table: of an equal list, or of one it adds.
  static void fit(QTextDocument& pasted, QTextDocument& target);
};
