/*
 * Splits a field instruction into words, works out the link target of a HYPERLINK, and stores a
 * run's fields on its character format. Ids and RTF go into two parallel lists, where the same
 * index means the same field. When a link adds an underline or colour, a set of bits on the format
 * records it, and withoutLinkLook() reads those bits to take back just what was added.
 */
#include "richedit/DocumentFields.h"

#include <QColor>
#include <QStringList>
#include <QTextCharFormat>
#include <QVariant>

namespace {

// The words of an instruction: quoted strings as one, switches (\l, \o...) as they are.
QStringList instructionWords(const QString& instruction) {
  QStringList words;
  QString word;
  bool quoted = false, inWord = false;
  for (const QChar c : instruction) {
    if (c == '"') {
      quoted = !quoted;
      // An opening quote already starts a word, so "" counts as an empty word and still fills the
      // place of a switch's argument.
      inWord = true;
      continue;
    }
    if (c.isSpace() && !quoted) {
      if (inWord) words.append(word);
      word.clear();
      inWord = false;
      continue;
    }
    word += c;
    inWord = true;
  }
  if (inWord) words.append(word);
  return words;
}

const QColor kLinkColor(0x00, 0x00, 0xEE);

}  // namespace

std::optional<QString> DocumentFields::linkTarget(const QString& instruction) {
  const QStringList words = instructionWords(instruction);
  if (words.isEmpty() || words.first().compare("HYPERLINK", Qt::CaseInsensitive) != 0) return std::nullopt;
  QString address, place;
  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString& word = words[i];
    if (word.size() == 2 && word[0] == '\\') {
      const QChar kind = word[1].toLower();
      // These switches take the next word as their argument; skipping it keeps a tool tip or frame
      // name from being read as the address. HYPERLINK "a.htm" \o "tip" \l "top" gives a.htm#top,
      // and with \l alone the target is #top.
      if (i + 1 < words.size() && (kind == 'l' || kind == 'o' || kind == 't')) {
        if (kind == 'l') place = words[i + 1];
        ++i;
      }
      continue;
    }
    if (address.isEmpty()) address = word;
  }
  if (!place.isEmpty()) address += '#' + place;
  if (address.isEmpty()) return std::nullopt;
  return address;
}

void DocumentFields::apply(QTextCharFormat& format, const QList<Field>& fields) {
  if (fields.isEmpty()) return;
  QList<int> ids;
  QList<QByteArray> rtf;
  std::optional<QString> target;
  for (const Field& field : fields) {
    ids.append(field.id);
    rtf.append(field.rtf);
    // A later field's target replaces an earlier one, so in nested links the innermost wins.
    if (std::optional<QString> t = linkTarget(field.instruction)) target = t;
  }
  format.setProperty(kIdsProperty, QVariant::fromValue(ids));
  format.setProperty(kRtfProperty, QVariant::fromValue(rtf));
  if (!target) return;
  format.setAnchor(true);
  format.setAnchorHref(*target);
  format.setToolTip(*target);
  int look = 0;
  if (format.underlineStyle() == QTextCharFormat::NoUnderline) {
    // Tells an explicit "no underline" (bits 4 + 1 = 5) from an underline never mentioned (1), as
    // both read as NoUnderline here.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle)) look |= UnderlineWasSet;
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    look |= AddedUnderline;
  }
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) {
    format.setForeground(kLinkColor);
    look |= AddedColor;
  }
  if (look) format.setProperty(kLinkLookProperty, look);
}

QList<int> DocumentFields::ids(const QTextFormat& format) {
  return format.property(kIdsProperty).value<QList<int>>();
}

QList<QByteArray> DocumentFields::instructions(const QTextFormat& format) {
  return format.property(kRtfProperty).value<QList<QByteArray>>();
}

void DocumentFields::renumber(QTextFormat& format, const QList<int>& ids, const QList<QByteArray>& instructions) {
  format.setProperty(kIdsProperty, QVariant::fromValue(ids));
  format.setProperty(kRtfProperty, QVariant::fromValue(instructions));
}

QTextCharFormat DocumentFields::withoutLinkLook(const QTextCharFormat& format) {
  // Reads as 0 where apply() added no look.
  const int look = format.intProperty(kLinkLookProperty);
  if (!look) return format;
  QTextCharFormat out = format;
  // Must be tested before AddedUnderline, which is set in both cases.
  if (look & UnderlineWasSet) out.setUnderlineStyle(QTextCharFormat::NoUnderline);
  else if (look & AddedUnderline) out.clearProperty(QTextFormat::TextUnderlineStyle);
  if (look & AddedColor) out.clearForeground();
  out.clearProperty(kLinkLookProperty);
  return out;
}
