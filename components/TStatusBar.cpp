#include "components/TStatusBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/StatusBarWidget.h"
#include "components/TLayoutReader.h"

TStatusBar::TStatusBar(TComponent* owner) : TControl(owner, new StatusBarWidget()) {
  Bar().setSizeGripEnabled(true);
  // The system's status-bar font, not the form's.
  Bar().setFont(QApplication::font("QStatusBar"));
  QObject::connect(&Bar(), &StatusBarWidget::WantedHeightChanged, &Bar(), [this](int height) { FollowText(height); });
}

StatusBarWidget& TStatusBar::Bar() const { return *static_cast<StatusBarWidget*>(Widget()); }

void TStatusBar::SetSimpleText(const std::string& text) {
  if (text == simpleText_) return;
  simpleText_ = text;
  Bar().SetText(QString::fromStdString(text));
}

void TStatusBar::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "AutoHint") {
    autoHint_ = value.AsBool(where);
  } else if (name == "SimplePanel") {
    // The bar has the simple panel only; panels of their own are not offered.
    if (!value.AsBool(where)) throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
  } else if (name == "SimpleText") {
    SetSimpleText(value.AsString(where));
  } else {
    TControl::ReadProperty(name, value, reader);
    if (name == "Height") FitToFont();
  }
}

void TStatusBar::ScaleBy(int m, int d) {
  TControl::ScaleBy(m, d);
  FitToFont();
}

// A line of text and the bar's margins of two pixels above and below it.
void TStatusBar::FitToFont() {
  const int needed = QFontMetrics(Bar().font()).height() + 4;
  if (Height() < needed) SetBounds(Left(), Top(), Width(), needed);
  designedHeight_ = Height();
}

// Taller than the layout's height only while the text needs more lines; the controls beside it make room.
void TStatusBar::FollowText(int wanted) {
  const int height = std::max(designedHeight_, wanted);
  if (designedHeight_ == 0 || height == Height()) return;
  SetBounds(Left(), Top() + Height() - height, Width(), height);
  if (Parent()) Parent()->AlignControls();
}
