/*
 * Holds one layout value as a kind and the field that belongs to it. The factories set both
 * together, and the accessors check the kind before they hand out the field, so a value is not
 * converted from one kind to another. The caller passes the property's location, which ends up in
 * the error.
 */
#include "components/TLayoutValue.h"

#include <climits>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"

namespace {
// Being noreturn, it lets AsBool end without a return after the call.
[[noreturn]] void Invalid(const std::string& where) {
  throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
}
}  // namespace

TLayoutValue TLayoutValue::Integer(long long v) {
  TLayoutValue r;
  r.kind_ = Kind::Integer;
  r.integer_ = v;
  return r;
}

TLayoutValue TLayoutValue::String(std::string v) {
  TLayoutValue r;
  r.kind_ = Kind::String;
  r.text_ = std::move(v);
  return r;
}

TLayoutValue TLayoutValue::Identifier(std::string v) {
  TLayoutValue r;
  r.kind_ = Kind::Identifier;
  r.text_ = std::move(v);
  return r;
}

TLayoutValue TLayoutValue::Set(std::vector<std::string> v) {
  TLayoutValue r;
  r.kind_ = Kind::Set;
  r.set_ = std::move(v);
  return r;
}

TLayoutValue TLayoutValue::List(std::vector<TLayoutValue> v) {
  TLayoutValue r;
  r.kind_ = Kind::List;
  r.list_ = std::move(v);
  return r;
}

// The parser accepts up to 12 characters, more than an int holds: 3000000000 parses but is
// rejected here.
int TLayoutValue::AsInt(const std::string& where) const {
  if (kind_ != Kind::Integer || integer_ < INT_MIN || integer_ > INT_MAX) Invalid(where);
  return static_cast<int>(integer_);
}

// The spelling must match exactly; "true" or the number 1 is an error.
bool TLayoutValue::AsBool(const std::string& where) const {
  if (kind_ == Kind::Identifier && text_ == "True") return true;
  if (kind_ == Kind::Identifier && text_ == "False") return false;
  Invalid(where);
}

// The result refers into this value and is good only while the value lives; the same goes for the
// other accessors that return references.
const std::string& TLayoutValue::AsString(const std::string& where) const {
  if (kind_ != Kind::String) Invalid(where);
  return text_;
}

const std::string& TLayoutValue::AsIdentifier(const std::string& where) const {
  if (kind_ != Kind::Identifier) Invalid(where);
  return text_;
}

const std::vector<std::string>& TLayoutValue::AsSet(const std::string& where) const {
  if (kind_ != Kind::Set) Invalid(where);
  return set_;
}

const std::vector<TLayoutValue>& TLayoutValue::AsList(const std::string& where) const {
  if (kind_ != Kind::List) Invalid(where);
  return list_;
}
