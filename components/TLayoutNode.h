#pragma once

#include <string>
#include <utility>
#include <vector>

#include "components/TLayoutValue.h"

// One object of a layout as written: its name, class, properties in order and the objects it holds.
struct TLayoutNode {
  std::string name;
  std::string className;
  std::vector<std::pair<std::string, TLayoutValue>> properties;
  std::vector<TLayoutNode> children;
};
