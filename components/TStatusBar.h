#pragma once

#include "components/TControl.h"

class StatusBarWidget;

// The strip along the bottom of a form: one simple panel of text, with a sizing grip at its right end.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TComponent* owner);
  std::string ClassName() const override { return "TStatusBar"; }

  // Whether the bar shows the application's hint text by itself.
  bool AutoHint() const { return autoHint_; }
  const std::string& SimpleText() const { return simpleText_; }
  // Rewrites the panel, only when the text changes.
  void SetSimpleText(const std::string& text);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void ScaleBy(int m, int d) override;

 private:
  StatusBarWidget& Bar() const;
  // At least as tall as a line of the desktop's status-bar font needs, whatever height the layout gives.
  void FitToFont();
  // As tall as the text's lines need, and never less than the height the layout gave.
  void FollowText(int wanted);

  bool autoHint_ = false;
  int designedHeight_ = 0;  // the layout's height, fitted to the font
  std::string simpleText_;
};
