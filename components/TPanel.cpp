/*
 * Takes a panel's bevels and caption from a layout to its widget. ReadProperty only stores the
 * bevel settings, which may come in any order, and Loaded passes all three on together; the
 * caption goes to the widget at once.
 */
#include "components/TPanel.h"

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TLayoutReader.h"

namespace {
// Names match exactly, case included; any other raises EReadError with the property's place.
TBevelCut ReadBevel(const TLayoutValue& value, const std::string& where) {
  const std::string& name = value.AsIdentifier(where);
  if (name == "bvNone") return TBevelCut::bvNone;
  if (name == "bvLowered") return TBevelCut::bvLowered;
  if (name == "bvRaised") return TBevelCut::bvRaised;
  throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
}
}  // namespace

TPanel::TPanel(TComponent* owner) : TControl(owner, new PanelWidget()) {}

// The cast holds because the constructor gives TControl a PanelWidget.
PanelWidget& TPanel::Panel() const { return *static_cast<PanelWidget*>(Widget()); }

void TPanel::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "BevelOuter") {
    outer_ = ReadBevel(value, where);
  } else if (name == "BevelInner") {
    inner_ = ReadBevel(value, where);
  } else if (name == "BevelWidth") {
    bevelWidth_ = value.AsInt(where);
    // Zero and negative widths are refused even when both bevels are bvNone.
    if (bevelWidth_ < 1) throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
  } else if (name == "Caption") {
    Panel().SetCaption(QString::fromStdString(value.AsString(where)));
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

void TPanel::Loaded() { Panel().SetBevels(outer_, inner_, bevelWidth_); }
