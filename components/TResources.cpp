/*
 * Finds layouts, strings and pictures by name among the Qt resources and raises EResNotFound for a
 * missing one. Layout looks at the overrides first and reads its text anew on each call, while the
 * strings are parsed once and kept.
 */
#include "components/TResources.h"

#include <QFile>
#include <map>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TLayoutParser.h"

namespace {
// The transparent std::less<> lets a string_view be looked up without building a std::string.
std::map<std::string, std::string, std::less<>>& Overrides() {
  static std::map<std::string, std::string, std::less<>> overrides;
  return overrides;
}

std::string ReadResource(const std::string& path, std::string_view name) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw EResNotFound(Format(ComponentStrings::SResNotFound, {name}));
  return file.readAll().toStdString();
}

// The program's strings are written as one layout object whose properties are the strings.
const std::map<std::string, std::string, std::less<>>& Strings() {
  // Built on the first call. If reading or parsing throws, the static stays uninitialised and the
  // next call tries again.
  static const std::map<std::string, std::string, std::less<>> strings = [] {
    std::map<std::string, std::string, std::less<>> table;
    const TLayoutNode node = TLayoutParser(ReadResource(":/strings/Strings.layout", "Strings"), "Strings").Parse();
    for (const auto& [key, value] : node.properties) table[key] = value.AsString("Strings." + key);
    return table;
  }();
  return strings;
}
}  // namespace

std::string TResources::Layout(std::string_view name) {
  if (const auto found = Overrides().find(name); found != Overrides().end()) return found->second;
  // The name "Main" reads ":/layouts/Main.layout".
  return ReadResource(":/layouts/" + std::string(name) + ".layout", name);
}

std::string TResources::String(std::string_view name) {
  const auto found = Strings().find(name);
  if (found == Strings().end()) throw EResNotFound(Format(ComponentStrings::SResNotFound, {name}));
  return found->second;
}

std::string TResources::ImagePath(std::string_view name) {
  const std::string path = ":/images/" + std::string(name) + ".xpm";
  // Only existence is checked here; the picture itself is not opened.
  if (!QFile::exists(QString::fromStdString(path))) throw EResNotFound(Format(ComponentStrings::SResNotFound, {name}));
  return path;
}

void TResources::OverrideLayout(std::string_view name, std::string text) {
  if (text.empty()) {
    // Erasing a name that has no override does nothing.
    Overrides().erase(std::string(name));
  } else {
    Overrides()[std::string(name)] = std::move(text);
  }
}
