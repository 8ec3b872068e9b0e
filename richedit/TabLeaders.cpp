#include "richedit/TabLeaders.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <cmath>
#include <optional>
#include <vector>

#include "richedit/RichTextFormat.h"
#include "richedit/ShownBlocks.h"
#include "rtf/Format.h"

namespace {

struct Stop {
  int position = 0;  // in 64ths of a pixel from the paragraph layout's left, as Qt's layout counts
  rtf::TabLeader leader = rtf::TabLeader::None;
};

int fixed(double pixels) { return static_cast<int>(std::lround(pixels * 64)); }

// The stops the text reaches, in their order, with their leaders; empty when none has a leader.
std::vector<Stop> stopsWithLeaders(const QTextBlockFormat& format) {
  std::vector<Stop> stops;
  bool anyLeader = false;
  for (const rtf::TabStop& tab : RichTextFormat::tabStops(format)) {
    if (tab.alignment == rtf::TabAlignment::Bar) continue;  // a line, not a stop the text goes to
    stops.push_back({fixed(RichTextFormat::twipsToPixels(tab.position)), tab.leader});
    anyLeader = anyLeader || tab.leader != rtf::TabLeader::None;
  }
  if (!anyLeader) stops.clear();
  return stops;
}

// As Qt's layout chooses it: the first stop right of where the tab begins; none past the last.
const Stop* stopAfter(const std::vector<Stop>& stops, double from) {
  for (const Stop& stop : stops)
    if (stop.position > fixed(from)) return &stop;
  return nullptr;
}

// Whether any paragraph format of the document has a stop with a leader. Qt's formats are only ever added to a
// document, so each is looked at once: a paint of a document without leaders costs a look at a count.
bool anyLeaders(QTextDocument& document) {
  static constexpr char kFound[] = "tabLeaders", kSeen[] = "tabLeadersSeen";
  if (document.property(kFound).toBool()) return true;
  const QList<QTextFormat> formats = document.allFormats();  // shared, not copied
  bool found = false;
  for (qsizetype i = document.property(kSeen).toLongLong(); i < formats.size() && !found; ++i)
    found = formats[i].isBlockFormat() && formats[i].hasProperty(RichTextFormat::kTabs) &&
            !stopsWithLeaders(formats[i].toBlockFormat()).empty();
  document.setProperty(kSeen, formats.size());
  document.setProperty(kFound, found);
  return found;
}

QTextCharFormat formatAt(const QTextBlock& block, int offset) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.position() + fragment.length() > block.position() + offset) return fragment.charFormat();
  }
  return block.charFormat();
}

QChar leaderCharacter(rtf::TabLeader leader) {
  switch (leader) {
    case rtf::TabLeader::Dots: return QLatin1Char('.');
    case rtf::TabLeader::Hyphens: return QLatin1Char('-');
    case rtf::TabLeader::Equals: return QLatin1Char('=');
    case rtf::TabLeader::MiddleDots: return QChar(0x00B7);
    default: return {};
  }
}

// The leader from `from` to `to` (x in the document) on the line whose baseline is at `baseline`. Characters
// stand at whole multiples of their width from the layout's left, so that the leaders of lines one below the
// other line up, as word processors draw them; none touches the text after the gap.
void drawLeader(QPainter& painter, rtf::TabLeader leader, const QFont& font, double left, double from, double to,
                double baseline) {
  const QFontMetricsF metrics(font);
  if (leader == rtf::TabLeader::Underline || leader == rtf::TabLeader::Thick) {
    const double width = std::max(1.0, metrics.lineWidth()) * (leader == rtf::TabLeader::Thick ? 2 : 1);
    const double y = baseline + metrics.underlinePos();
    painter.fillRect(QRectF(from, y, to - from, width), painter.pen().brush());
    return;
  }
  const QChar c = leaderCharacter(leader);
  const double width = metrics.horizontalAdvance(c);
  if (width <= 0) return;
  const double first = std::ceil((from - left) / width);
  const double count = std::floor((to - left) / width) - first;
  if (count < 1) return;
  painter.setFont(font);
  painter.drawText(QPointF(left + first * width, baseline), QString(static_cast<qsizetype>(count), c));
}

void drawLeaders(QPainter& painter, const QTextEdit& edit, const QTextBlock& block, QPointF origin,
                 const std::vector<Stop>& stops) {
  const QTextLayout& layout = *block.layout();
  const QString text = block.text();
  for (qsizetype i = text.indexOf(QLatin1Char('\t')); i >= 0; i = text.indexOf(QLatin1Char('\t'), i + 1)) {
    const int offset = static_cast<int>(i);
    const QTextLine line = layout.lineForTextPosition(offset);
    if (!line.isValid()) continue;
    const double from = std::min(line.cursorToX(offset), line.cursorToX(offset + 1));
    const double to = std::max(line.cursorToX(offset), line.cursorToX(offset + 1));
    const Stop* stop = stopAfter(stops, from);
    if (!stop || stop->leader == rtf::TabLeader::None || to - from < 1) continue;

    const QTextCharFormat format = formatAt(block, offset);
    QBrush colour = format.foreground();
    if (const std::optional<QTextCharFormat> selection = ShownBlocks::selectionAt(edit, block.position() + offset))
      colour = selection->foreground();
    if (colour.style() == Qt::NoBrush) colour = edit.palette().text();
    painter.setPen(QPen(colour, 0));
    const QFont font = format.font().resolve(edit.document()->defaultFont());
    drawLeader(painter, stop->leader, font, origin.x(), origin.x() + from, origin.x() + to,
               origin.y() + line.y() + line.ascent());
  }
}

}  // namespace

void TabLeaders::paint(QTextEdit& edit, const QRect& area) {
  if (!anyLeaders(*edit.document())) return;
  std::optional<QPainter> painter;
  ShownBlocks::forEach(edit, area, [&](const QTextBlock& block, const QRectF& bounds) {
    if (!block.blockFormat().hasProperty(RichTextFormat::kTabs)) return;
    const std::vector<Stop> stops = stopsWithLeaders(block.blockFormat());
    if (stops.empty()) return;
    if (!painter) {
      painter.emplace(edit.viewport());
      painter->setClipRect(area);
      painter->translate(-edit.horizontalScrollBar()->value(), -edit.verticalScrollBar()->value());
    }
    drawLeaders(*painter, edit, block, bounds.topLeft(), stops);
  });
}
