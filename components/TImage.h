#pragma once

#include "components/TControl.h"

class QLabel;

// A picture from the program's resources (Picture = 'name'), drawn at the control's top left at its own
// size: never stretched, never centred, clipped by the control's bounds.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  std::string ClassName() const override { return "TImage"; }

  const std::string& Picture() const { return picture_; }
  // Shows the picture `name`; raises EResNotFound when the program has none of that name.
  void SetPicture(const std::string& name);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;

 private:
  QLabel& Label() const;

  std::string picture_;
};
