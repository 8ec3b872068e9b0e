/*
 * Both methods look the picture up afresh through DocumentImage: intrinsicSize answers how much
 * room the picture takes in its line, and drawObject stretches the picture to the rectangle it is
 * handed.
 */
#include "richedit/ImageObjectHandler.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextImageFormat>
#include <cmath>

#include "richedit/DocumentImage.h"

QSizeF ImageObjectHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
  const QTextImageFormat picture = format.toImageFormat();
  const bool hasWidth = picture.hasProperty(QTextFormat::ImageWidth);
  const bool hasHeight = picture.hasProperty(QTextFormat::ImageHeight);
  QSizeF size(std::round(picture.width()), std::round(picture.height()));
  if (hasWidth && hasHeight) return size;
  const QImage source = DocumentImage::image(picture, *document);
  // Without the picture its proportions are unknown, so a lone width goes out with a height of 0;
  // only a format with neither side gets the 16 by 16 place.
  if (source.isNull()) return hasWidth || hasHeight ? size : QSizeF(16, 16);
  const QSizeF own = QSizeF(source.size()) / source.devicePixelRatio();
  if (!hasWidth && !hasHeight) return own;
  // A picture of 200 by 100 with only a height of 50 gets the width 50 * 200 / 100 = 100.
  if (!hasWidth) size.setWidth(std::round(size.height() * own.width() / own.height()));
  if (!hasHeight) size.setHeight(std::round(size.width() * own.height() / own.width()));
  return size;
}

void ImageObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                    const QTextFormat& format) {
  const QImage source = DocumentImage::image(format.toImageFormat(), *document);
  if (!source.isNull()) painter->drawImage(rect, source);
}
