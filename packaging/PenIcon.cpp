// Build-time tool for the application icon, the blue pen.
//   pen-icon <drawing.xpm> <size> <output.png>   the icon at size x size pixels
//   pen-icon --svg <output.svg>                   the scalable icon
// At 32 x 32, the size it was drawn at, the icon is the pixel drawing itself. Every other size, and the
// scalable icon, comes from one vector description of the same pen, drawn for that size, so that no size is a
// blown-up or shrunken copy of another.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// The pen lies along its own x axis, the point at 0 and the end at kLength; y runs across it, positive towards
// the lower-left side once it is turned to lie from the lower right to the upper left of a 32 x 32 square.
constexpr double kLength = 36.0;
constexpr double kHalfWidth = 3.2;
constexpr double kOriginX = 2.3, kOriginY = 2.3;  // where the point lies in the square
constexpr double kAngle = 45.0;
constexpr double kOutline = 2.0;  // the white outline around the whole pen

struct Shape {
  QPolygonF outline;
  QColor fill;
};

QPolygonF Band(double x0, double x1, double y0, double y1) {
  return QPolygonF({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Back to front: the cone at the point, the body in its bands along the pen (one edge dark, a black line and a
// yellow stripe along it), the dark end, and the clip on the upper side near the end.
std::vector<Shape> PenShapes() {
  const double w = kHalfWidth, band = 2 * kHalfWidth / 9;
  const double cone = 9.0, end = kLength - 2.0;
  return {
      {QPolygonF({{0, 0}, {cone, -w}, {cone, 0}}), QColor(0xC0, 0xC0, 0xC0)},
      {QPolygonF({{0, 0}, {cone, 0}, {cone, w}}), QColor(0x80, 0x80, 0x80)},
      {Band(cone, end, -w, w), QColor(0x00, 0x00, 0xFF)},
      {Band(cone, end, w - band, w), QColor(0x00, 0x00, 0x80)},
      {Band(cone, end, w - 3 * band, w - 4 * band), QColor(0x00, 0x00, 0x00)},
      {Band(cone, end, -w + band, -w + 3 * band), QColor(0xFF, 0xFF, 0x00)},
      {Band(end, kLength, -w, w), QColor(0x00, 0x00, 0x80)},
      {Band(21.0, 32.0, -w - 2.2, -w - 0.6), QColor(0xC0, 0xC0, 0xC0)},
      {Band(21.0, 22.2, -w - 0.6, -w), QColor(0x80, 0x80, 0x80)},
      {Band(22.2, 32.0, -w - 1.2, -w - 0.6), QColor(0x80, 0x80, 0x80)},
  };
}

constexpr double kPointX = 1.3, kPointRadius = 1.0;  // the black point at the very end of the cone

QPainterPath Silhouette(const std::vector<Shape>& shapes) {
  QPainterPath all;
  for (const Shape& shape : shapes) all.addPolygon(shape.outline);
  return all.simplified();
}

QImage Draw(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);
  painter.translate(kOriginX, kOriginY);
  painter.rotate(kAngle);
  const std::vector<Shape> shapes = PenShapes();
  painter.setPen(QPen(Qt::white, kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::white);
  painter.drawPath(Silhouette(shapes));
  painter.setPen(Qt::NoPen);
  for (const Shape& shape : shapes) {
    painter.setBrush(shape.fill);
    painter.drawPolygon(shape.outline);
  }
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(kPointX, 0), kPointRadius, kPointRadius);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QString SvgPoints(const QPolygonF& polygon) {
  QStringList points;
  for (const QPointF& p : polygon) points << QString("%1,%2").arg(p.x(), 0, 'g', 4).arg(p.y(), 0, 'g', 4);
  return points.join(' ');
}

bool WriteSvg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&file);
  const std::vector<Shape> shapes = PenShapes();
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
      << "  <title>Skripta</title>\n"
      << QString("  <g transform=\"translate(%1 %2) rotate(%3)\">\n").arg(kOriginX).arg(kOriginY).arg(kAngle)
      << "    <g fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"" << kOutline
      << "\" stroke-linejoin=\"round\">\n";
  for (const Shape& shape : shapes) out << "      <polygon points=\"" << SvgPoints(shape.outline) << "\"/>\n";
  out << "    </g>\n";
  for (const Shape& shape : shapes) {
    out << "    <polygon points=\"" << SvgPoints(shape.outline) << "\" fill=\"" << shape.fill.name() << "\"/>\n";
  }
  out << QString("    <circle cx=\"%1\" cy=\"0\" r=\"%2\" fill=\"#000000\"/>\n").arg(kPointX).arg(kPointRadius)
      << "  </g>\n</svg>\n";
  return out.status() == QTextStream::Ok;
}

int Fail(const QString& message) {
  std::fprintf(stderr, "pen-icon: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 3 && QString(argv[1]) == "--svg") {
    return WriteSvg(QString::fromLocal8Bit(argv[2])) ? 0 : Fail("cannot write the SVG");
  }
  if (argc != 4) return Fail("usage: pen-icon <drawing.xpm> <size> <output.png> | pen-icon --svg <output.svg>");
  bool sizeOk = false;
  const int size = QString(argv[2]).toInt(&sizeOk);
  if (!sizeOk || size <= 0) return Fail(QString("size must be a positive number, got \"%1\"").arg(argv[2]));
  QImage icon;
  if (size == 32) {
    icon = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull() || icon.size() != QSize(32, 32)) return Fail(QString("cannot read %1 at 32 x 32").arg(argv[1]));
  } else {
    icon = Draw(size);
  }
  return icon.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : Fail(QString("cannot write %1").arg(argv[3]));
}
