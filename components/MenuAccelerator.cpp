/*
 * Decides what a typed character does to a list of entries, using only the captions and flags
 * passed in. Candidates matches letters without looking at the enabled flag, and PickFor then
 * narrows the matches to the enabled ones and chooses the outcome. The index in a Pick is a
 * position in the caller's vector, so the caller must apply it to a list in the same order.
 */
#include "components/MenuAccelerator.h"

namespace {
bool SameLetter(QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); }

// "Cut && &Paste" becomes "Cut & Paste"; a lone "&" at the very end stays as text.
QString PlainCaption(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

// With a disabled "&Open" and an enabled "Options", typing "o" yields only "&Open", so the menu
// closes instead of running "Options".
std::vector<int> Candidates(const std::vector<MenuAccelerator::Entry>& entries, QChar typed) {
  std::vector<int> byAccelerator, byFirstLetter;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const auto& e = entries[static_cast<std::size_t>(i)];
    if (!e.selectable) continue;
    const QChar letter = MenuAccelerator::LetterOf(e.caption);
    if (!letter.isNull() && SameLetter(letter, typed)) byAccelerator.push_back(i);
    const QString plain = PlainCaption(e.caption);
    if (!plain.isEmpty() && SameLetter(plain[0], typed)) byFirstLetter.push_back(i);
  }
  return byAccelerator.empty() ? byFirstLetter : byAccelerator;
}
}  // namespace

QChar MenuAccelerator::LetterOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1];
    // Steps over the second "&" of a pair; otherwise "A&&B" would report "B" as its accelerator.
    ++i;
  }
  return {};
}

MenuAccelerator::Pick MenuAccelerator::PickFor(const std::vector<Entry>& entries, QChar typed, int current) {
  std::vector<int> enabled;
  const std::vector<int> candidates = Candidates(entries, typed);
  for (int i : candidates) {
    if (entries[static_cast<std::size_t>(i)].enabled) enabled.push_back(i);
  }
  if (candidates.empty()) return {};
  if (enabled.empty()) return {Outcome::Close, -1};
  if (enabled.size() == 1) return {Outcome::Activate, enabled.front()};
  // Indices ascend, so the first one past `current` is the next match. With matches 1 and 4,
  // current 1 gives 4, current 4 wraps round to 1, and -1 (no current item) gives 1.
  for (int i : enabled) {
    if (i > current) return {Outcome::Select, i};
  }
  return {Outcome::Select, enabled.front()};
}
