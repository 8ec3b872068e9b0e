#pragma once

#include <optional>
#include <vector>

#include "rtf/Format.h"

namespace rtf {

// The colours of \colortbl. An entry without components is "automatic", and so is an index out of the table,
// but for the text's own colour (foreground).
class ColorTable {
 public:
  void clear();
  void setRed(int value);
  void setGreen(int value);
  void setBlue(int value);
  void endEntry();  // ';'

  std::optional<Color> color(int index) const;
  // By the file's numbers; an entry without components (automatic) is empty.
  const std::vector<std::optional<Color>>& entries() const { return colors_; }
  // \cfN: -1 (none) is automatic; an index out of the table is black, as other readers show it (a file without a
  // table that says \cf0, for one), so that a saved copy, which has a table, shows it so too.
  std::optional<Color> foreground(int index) const;
  // Changes whenever the table does.
  long long version() const { return version_; }

 private:
  std::vector<std::optional<Color>> colors_;
  Color entry_;
  bool entrySet_ = false;
  long long version_ = 0;
};

}  // namespace rtf
