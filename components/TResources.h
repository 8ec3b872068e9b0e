#pragma once

#include <string>
#include <string_view>

// The program's compiled-in resources: window layouts, its own strings and its pictures.
class TResources {
 public:
  // The text of the layout `name`; raises EResNotFound when the program has no such layout.
  static std::string Layout(std::string_view name);
  // The program string `name` (for example SUntitledName); raises EResNotFound when it is missing.
  static std::string String(std::string_view name);
  // The resource path of the picture `name`; raises EResNotFound when it is missing.
  static std::string ImagePath(std::string_view name);
  // Lets a test put a layout text in place of a compiled-in one; an empty text removes it again.
  static void OverrideLayout(std::string_view name, std::string text);
};
