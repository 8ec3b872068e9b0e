/*
 * Keeps a list of block entries, a tree of partial sums and a running total in step. A change to
 * one entry patches the sums by its difference; a change in the number of entries builds them
 * anew.
 */
#include "richedit/BlockHeights.h"

#include <bit>

void BlockHeights::set(int block, const Entry& entry) {
  const std::int64_t delta = span(entry) - span(entries_[static_cast<std::size_t>(block)]);
  entries_[static_cast<std::size_t>(block)] = entry;
  // The entry is stored first, since its flags may change while its span stays the same.
  if (delta == 0) return;
  total_ += delta;
  const std::size_t n = entries_.size();
  // Adding the lowest set bit climbs to the next sum covering the block: of 8 blocks, block 2
  // updates tree_[3], tree_[4] and tree_[8].
  for (std::size_t i = static_cast<std::size_t>(block) + 1; i <= n; i += i & (~i + 1)) tree_[i] += delta;
}

std::int64_t BlockHeights::before(int block) const {
  std::int64_t sum = 0;
  for (std::size_t i = static_cast<std::size_t>(block); i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

int BlockHeights::blockAt(std::int64_t y) const {
  const std::size_t n = entries_.size();
  if (n == 0 || y < 0) return 0;
  // The number of blocks that end at or before y is the block holding y, counted from 0.
  std::size_t at = 0;
  for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
    // With spans 10, 20, 30, y = 10 passes tree_[1] and gives block 1.
    if (at + step <= n && tree_[at + step] <= y) {
      at += step;
      y -= tree_[at];
    }
  }
  return static_cast<int>(at < n ? at : n - 1);
}

void BlockHeights::assign(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  rebuild();
}

void BlockHeights::replace(int first, int removed, const std::vector<Entry>& entries) {
  const auto at = entries_.begin() + first;
  if (static_cast<std::size_t>(removed) == entries.size()) {
    for (std::size_t i = 0; i < entries.size(); ++i) set(first + static_cast<int>(i), entries[i]);
    return;
  }
  entries_.insert(entries_.erase(at, at + removed), entries.begin(), entries.end());
  rebuild();
}

void BlockHeights::rebuild() {
  const std::size_t n = entries_.size();
  tree_.assign(n + 1, 0);
  total_ = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    tree_[i] += span(entries_[i - 1]);
    total_ += span(entries_[i - 1]);
    const std::size_t parent = i + (i & (~i + 1));
    // Lower indexes have already added their share, so tree_[i] is complete here.
    if (parent <= n) tree_[parent] += tree_[i];
  }
}
