#pragma once

#include <QByteArray>
#include <QTextImageFormat>
#include <optional>

#include "rtf/Format.h"

class QTextDocument;

// A picture in the text document: an image format naming a document resource, and the PNG or JPEG file it
// came from, so that writing it again hands out the same bytes.
class DocumentImage {
 public:
  struct Picture {
    rtf::PictureFormat format = rtf::PictureFormat::Png;
    QByteArray bytes;
  };

  static QTextImageFormat format(const QString& name, rtf::PictureFormat format, const QByteArray& bytes);
  // The file the picture was read from; for a picture that came otherwise (pasted, inserted), its resource
  // encoded as PNG; nothing when the resource cannot be had.
  static std::optional<Picture> picture(const QTextImageFormat& format, const QTextDocument& document);
  // The image the picture's resource holds, whichever way the document keeps it; a null image when it has none.
  static QImage image(const QTextImageFormat& format, const QTextDocument& document);

  // A picture or object kept as the RTF it came in, written back as it is.
  static void setKeptRtf(QTextImageFormat& format, const QByteArray& rtf);
  static QByteArray keptRtf(const QTextImageFormat& format);
  // What shows for a picture that cannot be drawn here: a framed box of its size (a default size when the file
  // gives none) naming what it is.
  static QImage placeholder(double width, double height, bool object, bool metafile);

 private:
  static constexpr int kBytesProperty = QTextFormat::UserProperty + 0x5201;
  static constexpr int kFormatProperty = QTextFormat::UserProperty + 0x5202;
  static constexpr int kKeptRtfProperty = QTextFormat::UserProperty + 0x5203;
};
