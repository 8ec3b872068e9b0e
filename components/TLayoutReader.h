#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "components/Exception.h"
#include "components/THandlerTable.h"
#include "components/TLayoutNode.h"

class TComponent;

// Makes a form's components from its layout: creates each object by class name, sets its properties, binds
// events to the form's handlers by name and, once every object exists, sets the references between them.
// Anything unknown raises EReadError (or EClassNotFound, EResNotFound) naming it.
class TLayoutReader {
 public:
  TLayoutReader(TComponent& root, const THandlerTable& handlers);

  void Read(std::string_view layoutName, std::string_view rootClass);

  // "Form.Component.Property", for messages.
  std::string Where(const std::string& property) const;
  TNotifyEvent Handler(const TLayoutValue& value, const std::string& property);

  // Sets a reference to another component of the layout once all exist.
  template <class T>
  void Reference(const TLayoutValue& value, const std::string& property, std::function<void(T*)> set) {
    const std::string target = value.AsIdentifier(Where(property));
    fixups_.push_back({Where(property), target, [set = std::move(set)](TComponent* c) {
                         T* typed = dynamic_cast<T*>(c);
                         if (typed) set(typed);
                         return typed != nullptr;
                       }});
  }

 private:
  struct Fixup {
    std::string where;
    std::string target;
    std::function<bool(TComponent*)> apply;
  };

  void ReadObject(TComponent& component, const TLayoutNode& node);
  void ResolveReferences();

  TComponent& root_;
  const THandlerTable& handlers_;
  std::vector<std::string> path_;
  std::vector<Fixup> fixups_;
};
