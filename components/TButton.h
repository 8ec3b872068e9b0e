#pragma once

#include "components/THandlerTable.h"
#include "components/TControl.h"

class ButtonWidget;

// A push button. Pressing it (click, or space while it has the focus) sets its form's modal result to its
// own ModalResult, then runs OnClick. While Default holds it also takes Enter anywhere in its window unless
// another button holds the focus. A tab stop unless the layout says otherwise.
class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);
  std::string ClassName() const override { return "TButton"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Default() const;
  void SetDefault(bool isDefault);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  void Click();

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void Loaded() override;

 private:
  ButtonWidget& Button() const;

  std::string caption_;
  int modalResult_ = 0;
  TNotifyEvent onClick_;
};
