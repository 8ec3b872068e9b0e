// Build-time tool: scale-icon <input image> <size> <output.png>
// Enlarges a small picture to size x size pixels by repeating pixels (no smoothing), so the icon keeps its
// hard edges and its palette at every size, and writes it as PNG with its transparency.

#include <QImage>
#include <QString>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "scale-icon: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
        return fail(QStringLiteral("usage: scale-icon <input image> <size> <output.png>"));
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    const QString sizeText = QString::fromLocal8Bit(argv[2]);
    bool sizeOk = false;
    const int size = sizeText.toInt(&sizeOk);
    if (!sizeOk || size <= 0)
        return fail(QStringLiteral("size must be a positive number, got \"%1\"").arg(sizeText));

    const QImage source(input);
    if (source.isNull())
        return fail(QStringLiteral("cannot read %1").arg(input));
    const QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                              .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
