#pragma once

#include <optional>
#include <vector>

#include "rtf/Format.h"

namespace rtf {

// The colours of \colortbl. An entry without components is "automatic", and so is an index out of the table.
class ColorTable {
 public:
  void clear();
  void setRed(int value);
  void setGreen(int value);
  void setBlue(int value);
  void endEntry();  // ';'

  std::optional<Color> color(int index) const;
  // Changes whenever the table does.
  long long version() const { return version_; }

 private:
  std::vector<std::optional<Color>> colors_;
  Color entry_;
  bool entrySet_ = false;
  long long version_ = 0;
};

}  // namespace rtf
