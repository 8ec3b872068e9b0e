/*
 * Builds a component tree from a parsed layout in three passes: create the objects and read their
 * properties, connect references, then call Loaded. References wait in fixups_ because a property
 * may name a component that comes later in the layout. path_ holds the names of the objects being
 * read and supplies the location in error messages. An error throws and leaves the root as far as
 * it was built.
 */
#include "components/TLayoutReader.h"

#include "components/ComponentStrings.h"
#include "components/Format.h"
#include "components/TComponent.h"
#include "components/TComponentRegistry.h"
#include "components/TLayoutParser.h"
#include "components/TResources.h"

TLayoutReader::TLayoutReader(TComponent& root, const THandlerTable& handlers) : root_(root), handlers_(handlers) {}

void TLayoutReader::Read(std::string_view layoutName, std::string_view rootClass) {
  const TLayoutNode node = TLayoutParser(TResources::Layout(layoutName), std::string(layoutName)).Parse();
  if (node.className != rootClass) {
    throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {node.name + ": " + node.className}));
  }
  // The root already exists and takes its name from the layout; it is set before reading because
  // duplicate checks and references compare against it.
  root_.SetName(node.name);
  ReadObject(root_, node);
  ResolveReferences();
  // Components are told before the root, and all of them after references are set, so Loaded can
  // rely on its references.
  for (TComponent* c : root_.Components()) c->Loaded();
  root_.Loaded();
}

void TLayoutReader::ReadObject(TComponent& component, const TLayoutNode& node) {
  path_.push_back(node.name);
  for (const auto& [name, value] : node.properties) component.ReadProperty(name, value, *this);
  for (const TLayoutNode& childNode : node.children) {
    // Names must be unique in the whole layout, not just among siblings, since references find
    // components through the root by name alone.
    if (childNode.name.empty() || root_.FindComponent(childNode.name) || childNode.name == root_.Name()) {
      throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {Where(childNode.name)}));
    }
    std::unique_ptr<TComponent> created = TComponentRegistry::Create(childNode.className, &root_);
    created->SetName(childNode.name);
    // The root owns components at any depth; InsertChild then attaches this one to its parent in
    // the layout, before its own properties are read.
    TComponent* child = root_.InsertComponent(std::move(created));
    component.InsertChild(*child, *this);
    ReadObject(*child, childNode);
  }
  path_.pop_back();
}

void TLayoutReader::ResolveReferences() {
  for (const Fixup& f : fixups_) {
    TComponent* target = f.target == root_.Name() ? &root_ : root_.FindComponent(f.target);
    if (!target) throw EReadError(Format(ComponentStrings::SUnknownReference, {f.where, f.target}));
    // apply returns false when the target exists but is not of the type the property needs.
    if (!f.apply(target)) throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {f.where}));
  }
  fixups_.clear();
}

// While Button1 in Form1 is being read, "Caption" gives "Form1.Button1.Caption". Reference stores
// this text early, as path_ is empty again by the time references are resolved.
std::string TLayoutReader::Where(const std::string& property) const {
  std::string where;
  for (const std::string& part : path_) where += part + ".";
  return where + property;
}

TNotifyEvent TLayoutReader::Handler(const TLayoutValue& value, const std::string& property) {
  const std::string& name = value.AsIdentifier(Where(property));
  const auto found = handlers_.find(name);
  if (found == handlers_.end()) throw EReadError(Format(ComponentStrings::SUnknownHandler, {Where(property), name}));
  return found->second;
}
