#pragma once

#include <string>

// Root of every object that can raise an event: handlers receive the sender as a TObject*.
class TObject {
 public:
  virtual ~TObject() = default;
  virtual std::string ClassName() const { return "TObject"; }
};
