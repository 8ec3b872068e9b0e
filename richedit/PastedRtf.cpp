#include "richedit/PastedRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "richedit/DocumentFields.h"
#include "richedit/DocumentImage.h"
#include "richedit/DocumentNotes.h"
#include "richedit/KeptRtf.h"
#include "richedit/RichTextFormat.h"
#include "rtf/FontWords.h"

namespace {

// Each piece of RTF that `format` keeps.
void forEachKept(const QTextFormat& format, const std::function<void(const QByteArray&)>& each) {
  if (const std::optional<KeptRtf::Item> item = KeptRtf::of(format)) each(item->rtf);
  for (const QByteArray& instruction : DocumentFields::instructions(format)) each(instruction);
  if (const std::optional<DocumentNotes::Note> note = DocumentNotes::of(format)) each(note->rtf);
  if (format.isImageFormat()) each(DocumentImage::keptRtf(format.toImageFormat()));
}

// Adds the numbers of the fonts that `rtf` names to `numbers`.
void addFontsNamed(const QByteArray& rtf, std::set<int>& numbers) {
  const std::string_view text(rtf.constData(), static_cast<std::size_t>(rtf.size()));
  if (!rtf::FontWords::mayHold(text)) return;
  rtf::FontWords::renumbered(text, [&numbers](int number) {
    numbers.insert(number);
    return number;
  });
}

// The fonts that the kept RTF of `document` names, its document items' too.
std::set<int> fontsNamed(const QTextDocument& document, bool items) {
  std::set<int> numbers;
  for (const QTextFormat& format : document.allFormats())
    forEachKept(format, [&numbers](const QByteArray& rtf) { addFontsNamed(rtf, numbers); });
  if (items) {
    for (const QByteArray& item : KeptRtf::documentItems(document)) addFontsNamed(item, numbers);
    addFontsNamed(KeptRtf::trailing(document), numbers);
  }
  return numbers;
}

// How the pasted document's numbers become the target's.
class Renumbering {
 public:
  Renumbering(const QTextDocument& pasted, QTextDocument& target) {
    const std::optional<std::map<int, rtf::Font>> fonts = RichTextFormat::fontTable(pasted);
    if (!fonts) return;
    std::map<int, rtf::Font> table = RichTextFormat::fontTable(target).value_or(std::map<int, rtf::Font>{});
    int next = -1;  // a font the target's table lacks gets a number no kept RTF of the target names yet
    const std::set<int> named = fontsNamed(pasted, false);
    for (const int number : named) {
      const auto font = fonts->find(number);
      if (font == fonts->end()) continue;  // none: it reads as the default font, here as there
      const auto same =
          std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.second == font->second; });
      if (same != table.end()) {
        fonts_[number] = same->first;
        continue;
      }
      if (next < 0) {
        const std::set<int> own = fontsNamed(target, true);
        next = std::max(table.empty() ? 0 : table.rbegin()->first + 1, own.empty() ? 0 : *own.rbegin() + 1);
      }
      table[next] = font->second;
      fonts_[number] = next++;
    }
    if (next >= 0) RichTextFormat::setFontTable(target, table);
    for (const auto& [from, to] : fonts_) renumber_ = renumber_ || from != to;
    // A number the pasted table lacks reads as the default font; -1 keeps it so, whatever the target's table.
    for (const int number : named) renumber_ = renumber_ || !fonts_.count(number);
  }

  // Whether any font word of the pasted kept RTF changes.
  bool renumbers() const { return renumber_; }

  // `format` with its kept RTF naming the target's fonts; false when nothing changes.
  bool apply(QTextFormat& format) const {
    bool changed = false;
    auto renumbered = [&](const QByteArray& rtf) {
      QByteArray out = fonts(rtf);
      changed = changed || out != rtf;
      return out;
    };
    if (const std::optional<KeptRtf::Item> item = KeptRtf::of(format)) KeptRtf::attach(format, {item->id, renumbered(item->rtf)});
    if (const QList<QByteArray> instructions = DocumentFields::instructions(format); !instructions.isEmpty()) {
      QList<QByteArray> out;
      for (const QByteArray& instruction : instructions) out.append(renumbered(instruction));
      DocumentFields::renumber(format, DocumentFields::ids(format), out);
    }
    if (const std::optional<DocumentNotes::Note> note = DocumentNotes::of(format))
      DocumentNotes::setRtf(format, renumbered(note->rtf));
    if (format.isImageFormat()) {
      QTextImageFormat image = format.toImageFormat();
      if (const QByteArray kept = DocumentImage::keptRtf(image); !kept.isEmpty()) {
        DocumentImage::setKeptRtf(image, renumbered(kept));
        format = image;
      }
    }
    return changed;
  }

 private:
  QByteArray fonts(const QByteArray& rtf) const {
    const std::string_view text(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    if (!rtf::FontWords::mayHold(text)) return rtf;
    const std::string out = rtf::FontWords::renumbered(text, [this](int number) {
      const auto it = fonts_.find(number);
      return it == fonts_.end() ? -1 : it->second;  // a font the pasted table lacked reads as the default one
    });
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
  }

  std::map<int, int> fonts_;
  bool renumber_ = false;
};

}  // namespace

PastedRtf::Numbers PastedRtf::highest(const QTextDocument& document) {
  Numbers numbers;
  for (const QTextFormat& format : document.allFormats()) {
    for (const int id : DocumentFields::ids(format)) numbers.fields = std::max(numbers.fields, id);
    if (const std::optional<KeptRtf::Item> item = KeptRtf::of(format))
      numbers.keptItems = std::max(numbers.keptItems, item->id);
  }
  return numbers;
}

void PastedRtf::fitFonts(QTextDocument& pasted, QTextDocument& target) {
  const Renumbering renumbering(pasted, target);
  if (!renumbering.renumbers()) return;
  struct Change {
    int from, to;
    QTextCharFormat format;
  };
  std::vector<Change> runs;
  std::map<int, std::optional<QTextCharFormat>> byIndex;  // the new format of each format, none when the same
  for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat paragraph = block.blockFormat();
    if (renumbering.apply(paragraph)) QTextCursor(block).setBlockFormat(paragraph);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      auto [known, added] = byIndex.try_emplace(fragment.charFormatIndex());
      if (added) {
        QTextCharFormat format = fragment.charFormat();
        if (renumbering.apply(format)) known->second = format;
      }
      if (known->second) runs.push_back({fragment.position(), fragment.position() + fragment.length(), *known->second});
    }
  }
  QTextCursor cursor(&pasted);
  for (const Change& run : runs) {
    cursor.setPosition(run.from);
    cursor.setPosition(run.to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(run.format);
  }
}
