#pragma once

#include <cstdint>
#include <vector>

// The heights of a document's blocks in order, in 64ths of a pixel (the unit Qt's text layout adds positions in,
// so that sums are exact), each with the room above it that it shares with the block before. The sum of the
// blocks before any block, and the block at any height, take logarithmic time (a Fenwick tree); changing one
// block's height too, replacing a run of blocks by another of a different length linear time.
class BlockHeights {
 public:
  struct Entry {
    std::int64_t height = 0;  // the block's lines
    std::int32_t gap = 0;     // the room between it and the block before
    bool exact = false;       // laid out as it is now; else estimated
    bool standIn = false;     // not even estimated yet: a height like its neighbours', until the block is looked at
  };

  int count() const { return static_cast<int>(entries_.size()); }
  const Entry& at(int block) const { return entries_[static_cast<std::size_t>(block)]; }
  void set(int block, const Entry& entry);
  // The sum of blocks [0, block), room above each included.
  std::int64_t before(int block) const;
  std::int64_t total() const { return total_; }
  // The block whose room or lines hold `y` (0 for y before the first, the last for y past the end).
  int blockAt(std::int64_t y) const;
  void assign(std::vector<Entry> entries);
  // Blocks [first, first + removed) give way to `entries`.
  void replace(int first, int removed, const std::vector<Entry>& entries);

 private:
  static std::int64_t span(const Entry& entry) { return entry.height + entry.gap; }
  void rebuild();

  std::vector<Entry> entries_;
  std::vector<std::int64_t> tree_;  // tree_[i] sums the blocks (i - lowbit(i), i], counted from 1
  std::int64_t total_ = 0;
};
