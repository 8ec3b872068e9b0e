/*
 * Lays a tool bar's controls out in a single row, using measures read from the layout.
 * ReadProperty stores the measures, ScaleBy adapts them to another scale, and AlignControls places
 * the entries from left to right in the order of their present Left values.
 */
#include "components/TToolBar.h"

#include <algorithm>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TImageList.h"
#include "components/TLayoutReader.h"
#include "components/TToolButton.h"
#include "components/ToolBarWidget.h"

TToolBar::TToolBar(TComponent* owner) : TControl(owner, new ToolBarWidget()) {}

void TToolBar::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  // One table serves all tool bars, so each entry gets the bar as a parameter instead of capturing
  // it.
  static const PropertyTable<TToolBar> table{
      {"Images", [](TToolBar& t, const TLayoutValue& v, TLayoutReader& r) {
         r.Reference<TImageList>(v, "Images", [&t](TImageList* images) { t.images_ = images; });
       }},
      {"Indent", [](TToolBar& t, const TLayoutValue& v, TLayoutReader& r) { t.indent_ = v.AsInt(r.Where("Indent")); }},
      {"ButtonWidth", [](TToolBar& t, const TLayoutValue& v, TLayoutReader& r) {
         t.buttonWidth_ = v.AsInt(r.Where("ButtonWidth"));
       }},
      {"ButtonHeight", [](TToolBar& t, const TLayoutValue& v, TLayoutReader& r) {
         t.buttonHeight_ = v.AsInt(r.Where("ButtonHeight"));
       }},
      {"BorderWidth", [](TToolBar& t, const TLayoutValue& v, TLayoutReader& r) {
         t.borderWidth_ = v.AsInt(r.Where("BorderWidth"));
       }},
      {"Wrapable", [](TToolBar&, const TLayoutValue& v, TLayoutReader& r) {
         // One row always: entries that do not fit are cut off at the right edge, never wrapped.
         if (v.AsBool(r.Where("Wrapable"))) {
           throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {r.Where("Wrapable")}));
         }
       }},
  };
  if (!Apply(table, *this, name, value, reader)) TControl::ReadProperty(name, value, reader);
}

void TToolBar::Loaded() {
  WatchResize();
  AlignControls();
}

void TToolBar::ScaleBy(int m, int d) {
  // Adding d / 2 rounds positive values to the nearest: 23 scaled by 120/96 is 2808 / 96, giving
  // 29. The product is taken in long long so that it cannot overflow an int.
  auto scale = [m, d](int v) { return static_cast<int>((static_cast<long long>(v) * m + d / 2) / d); };
  indent_ = scale(indent_);
  buttonWidth_ = scale(buttonWidth_);
  buttonHeight_ = scale(buttonHeight_);
  TControl::ScaleBy(m, d);
}

void TToolBar::AlignControls() {
  std::vector<TControl*> entries = Controls();
  // Sorts a local copy. Entries with equal Left keep their order from Controls(), so repeated
  // layouts do not swap them.
  std::stable_sort(entries.begin(), entries.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
  // Rows start below the border and the etched line; every entry shares the first row's top.
  const int top = borderWidth_ + 1;
  int x = indent_;
  for (TControl* c : entries) {
    // Hidden entries take no room and keep their old bounds.
    if (!c->Visible()) continue;
    const auto* button = dynamic_cast<TToolButton*>(c);
    // Separators and other controls keep their own width. With an indent of 2 and a ButtonWidth of
    // 23, a button, a separator of 8 and a button start at 2, 25 and 33.
    const int width = button && !button->IsSeparator() ? buttonWidth_ : c->Width();
    c->SetBounds(x, top, width, button ? buttonHeight_ : c->Height());
    x += width;
  }
}
