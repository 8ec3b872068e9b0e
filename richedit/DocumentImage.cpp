#include "richedit/DocumentImage.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

namespace {

QImage resourceImage(const QTextImageFormat& format, const QTextDocument& document) {
  const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
  switch (resource.typeId()) {
    case QMetaType::QImage: return resource.value<QImage>();
    case QMetaType::QPixmap: return resource.value<QPixmap>().toImage();
    case QMetaType::QByteArray: return QImage::fromData(resource.toByteArray());
    default: return {};
  }
}

}  // namespace

QTextImageFormat DocumentImage::format(const QString& name, rtf::PictureFormat format, const QByteArray& bytes) {
  QTextImageFormat out;
  out.setName(name);
  out.setProperty(kBytesProperty, bytes);
  out.setProperty(kFormatProperty, static_cast<int>(format));
  return out;
}

std::optional<DocumentImage::Picture> DocumentImage::picture(const QTextImageFormat& format,
                                                             const QTextDocument& document) {
  if (format.hasProperty(kBytesProperty)) {
    const auto kind = static_cast<rtf::PictureFormat>(format.intProperty(kFormatProperty));
    return Picture{kind, format.property(kBytesProperty).toByteArray()};
  }
  const QImage image = resourceImage(format, document);
  if (image.isNull()) return std::nullopt;
  Picture out;
  QBuffer buffer(&out.bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return out;
}
