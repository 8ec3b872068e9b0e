#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Sizes and draws the pictures in a document laid out by OnDemandLayout, from the document's image resources,
// as Qt's own layout does: the size the picture's format gives, a missing side from the picture's proportions,
// else the picture's own size.
class ImageObjectHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                  const QTextFormat& format) override;
};
