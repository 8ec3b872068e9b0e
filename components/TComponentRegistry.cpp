/*
 * Keeps one process-wide table from class name to factory, which Register fills and Create
 * consults. The component's owner goes straight through to the factory.
 */
#include "components/TComponentRegistry.h"

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TComponent.h"

std::map<std::string, TComponentRegistry::Factory, std::less<>>& TComponentRegistry::Factories() {
  // Built on first use, so classes can register during static initialization in whatever order
  // their files run.
  static std::map<std::string, Factory, std::less<>> factories;
  return factories;
}

void TComponentRegistry::Register(std::string className, Factory factory) {
  // Registering a name again replaces its earlier factory.
  Factories()[std::move(className)] = std::move(factory);
}

std::unique_ptr<TComponent> TComponentRegistry::Create(std::string_view className, TComponent* owner) {
  const auto found = Factories().find(className);
  if (found == Factories().end()) throw EClassNotFound(Format(ComponentStrings::SClassNotFound, {className}));
  return found->second(owner);
}
