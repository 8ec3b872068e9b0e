#pragma once

#include "components/TControl.h"

class TImageList;

// A row of buttons, separators and other controls along the top of a form. Entries stand in the order of
// their Left, from Indent on, each as wide as it is (buttons ButtonWidth); one row only: whatever does not fit
// is cut off at the right edge.
class TToolBar : public TControl {
 public:
  explicit TToolBar(TComponent* owner);
  std::string ClassName() const override { return "TToolBar"; }

  TImageList* Images() const { return images_; }
  int ButtonWidth() const { return buttonWidth_; }
  int ButtonHeight() const { return buttonHeight_; }

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void Loaded() override;
  void AlignControls() override;
  void ScaleBy(int m, int d) override;

 private:
  TImageList* images_ = nullptr;
  int indent_ = 0;
  int buttonWidth_ = 23;
  int buttonHeight_ = 22;
  int borderWidth_ = 0;
};
