/*
 * Holds a component's children in two parallel lists, one owning and one for lookup, and supplies
 * the refusals that layout reading ends in.
 */
#include "components/TComponent.h"

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TLayoutReader.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() {
  // Children go in reverse order of insertion, each leaving the lookup list first, so
  // FindComponent cannot meet one being destroyed.
  while (!owned_.empty()) {
    ordered_.pop_back();
    owned_.pop_back();
  }
}

TComponent* TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
  ordered_.push_back(component.get());
  owned_.push_back(std::move(component));
  return ordered_.back();
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Looks at direct children only; of two with the same name, the first inserted is found.
  for (TComponent* c : ordered_) {
    if (c->Name() == name) return c;
  }
  return nullptr;
}

void TComponent::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  if (name == "Tag") {
    value.AsInt(reader.Where(name));
    return;
  }
  throw EReadError(Format(ComponentStrings::SUnknownProperty, {reader.Where(name), name}));
}

void TComponent::InsertChild(TComponent& child, TLayoutReader& reader) {
  throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {reader.Where(child.Name())}));
}
