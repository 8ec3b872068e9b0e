#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "rtf/Format.h"

class QFont;

// Converts formatting between the RTF engine and the Qt text document. Lengths: 15 twips are one Qt document
// unit (a pixel at 96 dots per inch), so twips -> Qt -> twips gives back every whole number of twips.
class RichTextFormat {
 public:
  static constexpr int kTwipsPerPixel = 15;

  static double twipsToPixels(int twips);
  static int pixelsToTwips(double pixels);

  static QTextCharFormat toQt(const rtf::CharFormat& format);
  // Properties the format does not set are taken from `documentFont` (size) or left at their default; an
  // unset family stays empty, the document's default font.
  static rtf::CharFormat toRtf(const QTextCharFormat& format, const QFont& documentFont);

  static QTextBlockFormat toQt(const rtf::ParagraphFormat& format);
  static rtf::ParagraphFormat toRtf(const QTextBlockFormat& format, bool inTable);
};
