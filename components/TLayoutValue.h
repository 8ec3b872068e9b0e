#pragma once

#include <string>
#include <vector>

// One property value of a layout: a number, a quoted text, a bare name (True, alClient, a component or handler),
// a set of names [a, b] or a list of values ( ... ).
class TLayoutValue {
 public:
  enum class Kind { Integer, String, Identifier, Set, List };

  static TLayoutValue Integer(long long v);
  static TLayoutValue String(std::string v);
  static TLayoutValue Identifier(std::string v);
  static TLayoutValue Set(std::vector<std::string> v);
  static TLayoutValue List(std::vector<TLayoutValue> v);

  Kind kind() const { return kind_; }
  // Each accessor throws EReadError (with `where` in its message) when the value is of another kind.
  int AsInt(const std::string& where) const;
  bool AsBool(const std::string& where) const;
  const std::string& AsString(const std::string& where) const;
  const std::string& AsIdentifier(const std::string& where) const;
  const std::vector<std::string>& AsSet(const std::string& where) const;
  const std::vector<TLayoutValue>& AsList(const std::string& where) const;

 private:
  Kind kind_ = Kind::Integer;
  long long integer_ = 0;
  std::string text_;
  std::vector<std::string> set_;
  std::vector<TLayoutValue> list_;
};
