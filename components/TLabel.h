#pragma once

#include "components/TControl.h"
#include "components/TFont.h"

class QLabel;

enum class TTextLayout { tlTop, tlCenter, tlBottom };

// A line of text. With AutoSize its width follows the text in its font; an empty caption measures as one
// space.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  std::string ClassName() const override { return "TLabel"; }

  const std::string& Caption() const { return caption_; }
  // Sets the text; an unchanged text repaints and re-measures nothing.
  void SetCaption(const std::string& caption);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void Loaded() override;

 private:
  QLabel& Label() const;
  void AdjustSize();
  void ApplyAlignment();

  std::string caption_;
  TFont font_;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool ownFont_ = false;
  bool loaded_ = false;
  TTextLayout layout_ = TTextLayout::tlTop;
};
