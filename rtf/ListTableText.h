#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// The list table (\listtable) and its overrides (\listoverridetable) as the reader keeps them, as RTF text: the
// entries ({\list ...}, {\listoverride ...}) that a paste from another file adds to a document's own tables, and
// the numbers they go by (\listid, \ls).
class ListTableText {
 public:
  enum class Kind { None, Lists, Overrides };
  // Which table `group` is, from its opening brace and first word.
  static Kind kind(std::string_view group);
  // The entries of a table: its groups of \list (or \listoverride), each from its brace to its closing brace.
  static std::vector<std::string_view> entries(std::string_view table);
  // The number of the entry's word `word` outside the groups inside it; -1 when it has none.
  static int number(std::string_view entry, std::string_view word);
  // `entry` with that number `value`; as it was when it has no such word.
  static std::string withNumber(std::string_view entry, std::string_view word, int value);
  // `table` with `added` after its entries, in the form the reader keeps; a new table of `kind` when `table` is
  // empty.
  static std::string withEntries(std::string_view table, Kind kind, const std::vector<std::string>& added);
};

}  // namespace rtf
