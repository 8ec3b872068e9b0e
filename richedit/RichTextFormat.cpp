#include "richedit/RichTextFormat.h"

#include <QFont>
#include <cmath>

namespace {

QColor toQColor(const rtf::Color& c) { return QColor(c.r, c.g, c.b); }

rtf::Color toRtfColor(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

std::optional<rtf::Color> brushColor(const QTextCharFormat& format, QTextFormat::Property property) {
  if (!format.hasProperty(property)) return std::nullopt;
  const QBrush brush = format.brushProperty(property);
  if (brush.style() == Qt::NoBrush) return std::nullopt;
  return toRtfColor(brush.color());
}

std::string familyOf(const QTextCharFormat& format) {
  if (format.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) return families.front().toStdString();
  }
  if (format.hasProperty(QTextFormat::FontFamily)) return format.stringProperty(QTextFormat::FontFamily).toStdString();
  return {};
}

int halfPointsOf(const QTextCharFormat& format, const QFont& documentFont) {
  double points = 12;
  if (format.hasProperty(QTextFormat::FontPointSize)) points = format.fontPointSize();
  else if (documentFont.pointSizeF() > 0) points = documentFont.pointSizeF();
  return static_cast<int>(std::lround(points * 2));
}

rtf::VerticalAlign verticalAlignOf(const QTextCharFormat& format) {
  switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: return rtf::VerticalAlign::Superscript;
    case QTextCharFormat::AlignSubScript: return rtf::VerticalAlign::Subscript;
    default: return rtf::VerticalAlign::Baseline;
  }
}

QTextCharFormat::VerticalAlignment toQt(rtf::VerticalAlign align) {
  switch (align) {
    case rtf::VerticalAlign::Superscript: return QTextCharFormat::AlignSuperScript;
    case rtf::VerticalAlign::Subscript: return QTextCharFormat::AlignSubScript;
    case rtf::VerticalAlign::Baseline: break;
  }
  return QTextCharFormat::AlignNormal;
}

Qt::Alignment toQt(rtf::Alignment align) {
  switch (align) {
    case rtf::Alignment::Center: return Qt::AlignHCenter;
    case rtf::Alignment::Right: return Qt::AlignRight;
    case rtf::Alignment::Justify: return Qt::AlignJustify;
    case rtf::Alignment::Left: break;
  }
  return Qt::AlignLeft;
}

rtf::Alignment alignmentOf(const QTextBlockFormat& format) {
  const Qt::Alignment h = format.alignment() & Qt::AlignHorizontal_Mask;
  if (h & Qt::AlignHCenter) return rtf::Alignment::Center;
  if (h & Qt::AlignJustify) return rtf::Alignment::Justify;
  if (h & Qt::AlignRight) return rtf::Alignment::Right;
  return rtf::Alignment::Left;
}

}  // namespace

double RichTextFormat::twipsToPixels(int twips) { return static_cast<double>(twips) / kTwipsPerPixel; }

int RichTextFormat::pixelsToTwips(double pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

QTextCharFormat RichTextFormat::toQt(const rtf::CharFormat& f) {
  QTextCharFormat out;
  if (!f.fontFamily.empty()) out.setFontFamilies({QString::fromStdString(f.fontFamily)});
  out.setFontPointSize(f.sizeHalfPoints / 2.0);
  out.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  out.setFontItalic(f.italic);
  out.setFontUnderline(f.underline);
  out.setFontStrikeOut(f.strike);
  if (f.color) out.setForeground(toQColor(*f.color));
  if (f.background) out.setBackground(toQColor(*f.background));
  out.setVerticalAlignment(::toQt(f.verticalAlign));
  return out;
}

rtf::CharFormat RichTextFormat::toRtf(const QTextCharFormat& format, const QFont& documentFont) {
  rtf::CharFormat out;
  out.fontFamily = familyOf(format);
  out.sizeHalfPoints = halfPointsOf(format, documentFont);
  out.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                          : documentFont.weight() >= QFont::DemiBold;
  out.italic = format.fontItalic();
  out.underline = format.underlineStyle() != QTextCharFormat::NoUnderline;
  out.strike = format.fontStrikeOut();
  out.color = brushColor(format, QTextFormat::ForegroundBrush);
  out.background = brushColor(format, QTextFormat::BackgroundBrush);
  out.verticalAlign = verticalAlignOf(format);
  return out;
}

QTextBlockFormat RichTextFormat::toQt(const rtf::ParagraphFormat& f) {
  QTextBlockFormat out;
  out.setAlignment(::toQt(f.alignment));
  out.setLeftMargin(twipsToPixels(f.leftIndent));
  out.setRightMargin(twipsToPixels(f.rightIndent));
  out.setTextIndent(twipsToPixels(f.firstLineIndent));
  out.setTopMargin(twipsToPixels(f.spaceBefore));
  out.setBottomMargin(twipsToPixels(f.spaceAfter));
  return out;
}

rtf::ParagraphFormat RichTextFormat::toRtf(const QTextBlockFormat& format, bool inTable) {
  rtf::ParagraphFormat out;
  out.alignment = alignmentOf(format);
  out.leftIndent = pixelsToTwips(format.leftMargin());
  out.rightIndent = pixelsToTwips(format.rightMargin());
  out.firstLineIndent = pixelsToTwips(format.textIndent());
  out.spaceBefore = pixelsToTwips(format.topMargin());
  out.spaceAfter = pixelsToTwips(format.bottomMargin());
  out.inTable = inTable;
  return out;
}
