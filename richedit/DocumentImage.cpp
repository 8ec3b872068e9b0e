/*
 * Ties an image format to its picture: the format names a document resource for display and can
 * carry the source file's bytes, or RTF kept as it came, as properties. Writing prefers the
 * carried bytes and encodes the resource only when there are none. A drawn box can stand in for a
 * picture.
 */
#include "richedit/DocumentImage.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

QImage DocumentImage::image(const QTextImageFormat& format, const QTextDocument& document) {
  const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
  switch (resource.typeId()) {
    case QMetaType::QImage: return resource.value<QImage>();
    case QMetaType::QPixmap: return resource.value<QPixmap>().toImage();
    case QMetaType::QByteArray: return QImage::fromData(resource.toByteArray());
    default: return {};
  }
}

QTextImageFormat DocumentImage::format(const QString& name, rtf::PictureFormat format, const QByteArray& bytes) {
  QTextImageFormat out;
  out.setName(name);
  out.setProperty(kBytesProperty, bytes);
  out.setProperty(kFormatProperty, static_cast<int>(format));
  return out;
}

void DocumentImage::setKeptRtf(QTextImageFormat& format, const QByteArray& rtf) {
  format.setProperty(kKeptRtfProperty, rtf);
}

// Empty when the format carries no kept RTF.
QByteArray DocumentImage::keptRtf(const QTextImageFormat& format) {
  return format.property(kKeptRtfProperty).toByteArray();
}

QImage DocumentImage::placeholder(double width, double height, bool object, bool metafile) {
  constexpr int kDefaultSize = 96;
  constexpr int kMaxSide = 4096;  // a box of the screen's size says as much as a larger one
  // The limit is applied before the cast, so a huge size cannot overflow int: 5000 becomes 4096,
  // while 0 or 0.5 falls back to 96.
  const int w = width >= 1 ? static_cast<int>(std::min<double>(width, kMaxSide)) : kDefaultSize;
  const int h = height >= 1 ? static_cast<int>(std::min<double>(height, kMaxSide)) : kDefaultSize;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter painter(&image);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  // A one-pixel outline is drawn one pixel past the given width and height, hence the - 1 to keep
  // the right and bottom edges inside the image.
  painter.drawRect(0, 0, w - 1, h - 1);
  const QString label = object ? QStringLiteral("Объект") : metafile ? QStringLiteral("Метафайл") : QStringLiteral("Рисунок");
  painter.drawText(QRect(2, 2, w - 4, h - 4), Qt::AlignCenter | Qt::TextWordWrap, label);
  return image;
}

std::optional<DocumentImage::Picture> DocumentImage::picture(const QTextImageFormat& format,
                                                             const QTextDocument& document) {
  // The stored bytes go out untouched, so a JPEG is not encoded again and loses no quality on
  // repeated saves.
  if (format.hasProperty(kBytesProperty)) {
    const auto kind = static_cast<rtf::PictureFormat>(format.intProperty(kFormatProperty));
    return Picture{kind, format.property(kBytesProperty).toByteArray()};
  }
  const QImage image = DocumentImage::image(format, document);
  if (image.isNull()) return std::nullopt;
  // Its format stays at the default, Png, which has to match the encoding passed to save() below.
  Picture out;
  QBuffer buffer(&out.bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return out;
}
