#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/TLayoutValue.h"
#include "components/TObject.h"

class TLayoutReader;

// A named object owned by another; the owner destroys what it owns, last created first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string ClassName() const override { return "TComponent"; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TComponent* Owner() const { return owner_; }

  // Takes ownership of a component created for this one.
  TComponent* InsertComponent(std::unique_ptr<TComponent> component);
  TComponent* FindComponent(std::string_view name) const;
  const std::vector<TComponent*>& Components() const { return ordered_; }

  // Sets one property read from a layout; an unknown name raises EReadError.
  virtual void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader);
  // An object written inside this one in a layout; components that hold nothing refuse it.
  virtual void InsertChild(TComponent& child, TLayoutReader& reader);
  // Runs once all components of the layout exist and their references are set.
  virtual void Loaded() {}

 protected:
  template <class T>
  using Setter = void (*)(T&, const TLayoutValue&, TLayoutReader&);
  template <class T>
  using PropertyTable = std::unordered_map<std::string_view, Setter<T>>;

  // Applies the row of `table` named `name`; false when the table has no such row.
  template <class T>
  static bool Apply(const PropertyTable<T>& table, T& self, const std::string& name, const TLayoutValue& value,
                    TLayoutReader& reader) {
    const auto row = table.find(name);
    if (row == table.end()) return false;
    row->second(self, value, reader);
    return true;
  }

 private:
  std::string name_;
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> owned_;
  std::vector<TComponent*> ordered_;
};
