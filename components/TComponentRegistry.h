#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class TComponent;

// The classes a layout may name, each with the function that makes one.
class TComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<TComponent>(TComponent* owner)>;

  static void Register(std::string className, Factory factory);
  template <class T>
  static void Register(std::string className) {
    Register(std::move(className), [](TComponent* owner) { return std::make_unique<T>(owner); });
  }
  // Raises EClassNotFound for a class nobody registered.
  static std::unique_ptr<TComponent> Create(std::string_view className, TComponent* owner);

 private:
  static std::map<std::string, Factory, std::less<>>& Factories();
};
