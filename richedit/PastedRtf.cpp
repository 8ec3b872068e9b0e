#include "richedit/PastedRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "richedit/DocumentFields.h"
#include "richedit/DocumentImage.h"
#include "richedit/DocumentLists.h"
#include "richedit/DocumentNotes.h"
#include "richedit/KeptRtf.h"
#include "richedit/RichTextFormat.h"
#include "rtf/ColorWords.h"
#include "rtf/FontWords.h"
#include "rtf/ListTableText.h"

namespace {

using rtf::ListTableText;

std::string_view textOf(const QByteArray& rtf) { return {rtf.constData(), static_cast<std::size_t>(rtf.size())}; }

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
  // `also`: more of the pasted RTF that comes into the target.
  Renumbering(const QTextDocument& pasted, QTextDocument& target, const std::vector<std::string>& also) {
    fitColors(pasted, target);
    fitFonts(pasted, target, also);
  }

  // Whether any font or colour word of the pasted kept RTF changes.
  bool renumbers() const { return renumber_; }

  // `format` with its kept RTF naming the target's fonts and colours; false when nothing changes.
  bool apply(QTextFormat& format) const {
    bool changed = false;
    auto renumbered = [&](const QByteArray& rtf) {
      QByteArray out = colors(fonts(rtf));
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

  // `rtf` naming the target's fonts and colours.
  std::string inTarget(const std::string& rtf) const {
    return renumber_ ? colors(fonts(QByteArray::fromStdString(rtf))).toStdString() : rtf;
  }

 private:
  // Each colour of the pasted table gets the number of an equal entry of the target's, or a new one there.
  void fitColors(const QTextDocument& pasted, QTextDocument& target) {
    const auto from = RichTextFormat::colorTable(pasted);
    if (!from) return;
    std::vector<std::optional<rtf::Color>> table = RichTextFormat::colorTable(target).value_or(
        std::vector<std::optional<rtf::Color>>{});
    const std::size_t before = table.size();
    for (std::size_t i = 0; i < from->size(); ++i) {
      auto same = std::find(table.begin(), table.end(), (*from)[i]);
      if (same == table.end()) same = table.insert(table.end(), (*from)[i]);
      colors_[static_cast<int>(i)] = static_cast<int>(same - table.begin());
    }
    if (table.size() != before || !RichTextFormat::colorTable(target)) RichTextFormat::setColorTable(target, table);
    for (const auto& [number, to] : colors_) renumber_ = renumber_ || number != to;
    outOfTable_ = static_cast<int>(std::max(table.size(), from->size()));
    renumber_ = renumber_ || table.size() > from->size();  // a number out of the pasted table may be in this one
  }

  void fitFonts(const QTextDocument& pasted, QTextDocument& target, const std::vector<std::string>& also) {
    const std::optional<std::map<int, rtf::Font>> fonts = RichTextFormat::fontTable(pasted);
    if (!fonts) return;
    fontsFitted_ = true;
    std::map<int, rtf::Font> table = RichTextFormat::fontTable(target).value_or(std::map<int, rtf::Font>{});
    int next = -1;  // a font the target's table lacks gets a number no kept RTF of the target names yet
    std::set<int> named = fontsNamed(pasted, false);
    for (const std::string& rtf : also) addFontsNamed(QByteArray::fromStdString(rtf), named);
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

  QByteArray fonts(const QByteArray& rtf) const {
    const std::string_view text(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    if (!fontsFitted_ || !rtf::FontWords::mayHold(text)) return rtf;
    const std::string out = rtf::FontWords::renumbered(text, [this](int number) {
      const auto it = fonts_.find(number);
      return it == fonts_.end() ? -1 : it->second;  // a font the pasted table lacked reads as the default one
    });
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
  }

  // A colour out of the pasted table stays out of the target's: black as text's colour, none for the others.
  QByteArray colors(const QByteArray& rtf) const {
    const std::string_view text(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    if (colors_.empty() || !rtf::ColorWords::mayHold(text)) return rtf;
    const std::string out = rtf::ColorWords::renumbered(text, [this](std::string_view, int number) {
      const auto it = colors_.find(number);
      return it == colors_.end() ? outOfTable_ : it->second;
    });
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
  }

  std::map<int, int> fonts_;
  std::map<int, int> colors_;
  int outOfTable_ = 0;
  bool fontsFitted_ = false;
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

namespace {

// Each format of `pasted` with its kept RTF naming the target's fonts.
void renumberFormats(QTextDocument& pasted, const Renumbering& renumbering) {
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

// Where a document's items hold its list table and its overrides; -1 for none.
struct Tables {
  qsizetype lists = -1, overrides = -1;
};

Tables tablesOf(const QList<QByteArray>& items) {
  Tables tables;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const ListTableText::Kind kind = ListTableText::kind(textOf(items[i]));
    if (kind == ListTableText::Kind::Lists && tables.lists < 0) tables.lists = i;
    if (kind == ListTableText::Kind::Overrides && tables.overrides < 0) tables.overrides = i;
  }
  return tables;
}

// A pasted list of a list table: its number (\lsN), its override and its list entry.
struct PastedList {
  int number;
  std::string override, list;
};

// The entries of the pasted document's tables that its items are numbered by.
std::vector<PastedList> pastedLists(const QTextDocument& pasted) {
  const std::set<int> numbers = DocumentLists::tableListNumbers(pasted);
  if (numbers.empty()) return {};
  const QList<QByteArray> items = KeptRtf::documentItems(pasted);
  const Tables tables = tablesOf(items);
  if (tables.lists < 0 || tables.overrides < 0) return {};
  std::map<int, std::string_view> lists;  // by id, the first of an id as the reader takes it
  for (const std::string_view entry : ListTableText::entries(textOf(items[tables.lists])))
    lists.try_emplace(ListTableText::number(entry, "listid"), entry);
  std::vector<PastedList> out;
  std::set<int> found;
  for (const std::string_view override : ListTableText::entries(textOf(items[tables.overrides]))) {
    const int number = ListTableText::number(override, "ls");
    if (!numbers.count(number) || !found.insert(number).second) continue;
    const auto list = lists.find(ListTableText::number(override, "listid"));
    if (list != lists.end()) out.push_back({number, std::string(override), std::string(list->second)});
  }
  return out;
}

// A number that `taken` lacks: the next after its highest, or the first free one from 1 when that is the
// highest there is (a pasted file may name any).
int unused(const std::set<int>& taken) {
  if (taken.empty() || *taken.rbegin() < 1) return 1;
  if (*taken.rbegin() < std::numeric_limits<int>::max()) return *taken.rbegin() + 1;
  int number = 1;
  while (taken.count(number)) ++number;
  return number;
}

// The target's tables as they stand, and the entries a paste adds to them.
class TargetLists {
 public:
  explicit TargetLists(const QTextDocument& target)
      : items_(KeptRtf::documentItems(target)),
        tables_(tablesOf(items_)),
        fonts_(RichTextFormat::fontTable(target).value_or(std::map<int, rtf::Font>{})),
        default_(RichTextFormat::defaultFont(target)) {
    if (tables_.lists >= 0) {
      for (const std::string_view entry : ListTableText::entries(textOf(items_[tables_.lists]))) {
        lists_.insert(comparable(entry));
        ids_.insert(ListTableText::number(entry, "listid"));
      }
    }
    if (tables_.overrides >= 0) {
      for (const std::string_view entry : ListTableText::entries(textOf(items_[tables_.overrides]))) {
        const int number = ListTableText::number(entry, "ls");
        overrides_.insert(comparable(entry));
        numberOf_.try_emplace(comparable(ListTableText::withNumber(entry, "ls", 0)), number);
        numbers_.insert(number);
      }
    }
  }

  // The number the target gives the items of `list`: that of an equal list and override of its own, or of
  // new ones.
  int add(const PastedList& list) {
    const int id = ListTableText::number(list.list, "listid");
    auto known = idOf_.find(id);
    if (known == idOf_.end()) {
      int own = id;
      if (!lists_.count(comparable(list.list))) {
        if (ids_.count(id)) own = unused(ids_);
        std::string entry = ListTableText::withNumber(list.list, "listid", own);
        lists_.insert(comparable(entry));
        ids_.insert(own);
        addedLists_.push_back(std::move(entry));
      }
      known = idOf_.emplace(id, own).first;
    }
    const std::string override = ListTableText::withNumber(list.override, "listid", known->second);
    if (overrides_.count(comparable(override))) return list.number;  // the same list, pasted within its document
    const std::string unnumbered = comparable(ListTableText::withNumber(override, "ls", 0));
    if (const auto same = numberOf_.find(unnumbered); same != numberOf_.end()) return same->second;
    const int number = numbers_.count(list.number) ? unused(numbers_) : list.number;
    addedOverrides_.push_back(ListTableText::withNumber(override, "ls", number));
    overrides_.insert(comparable(addedOverrides_.back()));
    numberOf_.emplace(unnumbered, number);
    numbers_.insert(number);
    return number;
  }

  // Puts the added entries into the target's tables; the tables go first where it had none.
  void write(QTextDocument& target) {
    if (addedLists_.empty() && addedOverrides_.empty()) return;
    QByteArray lists = table(tables_.lists, ListTableText::Kind::Lists, addedLists_);
    QByteArray overrides = table(tables_.overrides, ListTableText::Kind::Overrides, addedOverrides_);
    if (tables_.lists >= 0) {
      items_[tables_.lists] = lists;
    } else {
      items_.insert(0, lists);
      tables_.lists = 0;
      if (tables_.overrides >= 0) ++tables_.overrides;
    }
    if (tables_.overrides >= 0) items_[tables_.overrides] = overrides;
    else items_.insert(tables_.lists + 1, overrides);
    KeptRtf::setDocumentItems(target, items_, KeptRtf::trailing(target));
  }

 private:
  QByteArray table(qsizetype at, ListTableText::Kind kind, const std::vector<std::string>& added) const {
    if (added.empty() && at >= 0) return items_[at];
    return QByteArray::fromStdString(ListTableText::withEntries(at >= 0 ? textOf(items_[at]) : "", kind, added));
  }

  // An entry as it reads: a font that the target's table lacks is its default font, whatever its number (a
  // copy names the default font where its file named a font its table lacked).
  std::string comparable(std::string_view entry) const {
    return rtf::FontWords::renumbered(entry, [this](int number) {
      const auto font = fonts_.find(number);
      return font == fonts_.end() || (default_ && font->second == *default_) ? -1 : number;
    });
  }

  QList<QByteArray> items_;
  Tables tables_;
  std::map<int, rtf::Font> fonts_;
  std::optional<rtf::Font> default_;
  std::set<std::string> lists_, overrides_;
  std::set<int> ids_, numbers_;
  std::map<std::string, int> numberOf_;  // an override without its number: the number
  std::map<int, int> idOf_;              // a pasted list's id: the target's
  std::vector<std::string> addedLists_, addedOverrides_;
};

}  // namespace

void PastedRtf::fit(QTextDocument& pasted, QTextDocument& target) {
  std::vector<PastedList> lists = pastedLists(pasted);
  std::vector<std::string> entries;
  for (const PastedList& list : lists) entries.insert(entries.end(), {list.override, list.list});
  const Renumbering renumbering(pasted, target, entries);
  if (renumbering.renumbers()) renumberFormats(pasted, renumbering);
  DocumentLists::showLabelsOf(pasted, target);
  if (lists.empty()) return;
  TargetLists own(target);
  std::map<int, int> numbers;
  for (PastedList& list : lists) {
    list.override = renumbering.inTarget(list.override);
    list.list = renumbering.inTarget(list.list);
    numbers[list.number] = own.add(list);
  }
  own.write(target);
  DocumentLists::renumberTableLists(pasted, numbers);
}
