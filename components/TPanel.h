#pragma once

#include "components/PanelWidget.h"
#include "components/TControl.h"

// A plain container with bevelled edges (BevelOuter, BevelInner, BevelWidth) and an optional centred
// Caption. Not a tab stop; the controls it holds take their places relative to its top left.
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner);
  std::string ClassName() const override { return "TPanel"; }

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void Loaded() override;

 private:
  PanelWidget& Panel() const;

  TBevelCut outer_ = TBevelCut::bvRaised;
  TBevelCut inner_ = TBevelCut::bvNone;
  int bevelWidth_ = 1;
};
