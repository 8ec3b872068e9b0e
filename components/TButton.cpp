/*
 * Connects a Qt push button to the form around it: a click runs Click under the application's
 * Guard, and layout values reach the widget or the fields through ReadProperty.
 */
#include "components/TButton.h"

#include "components/ButtonWidget.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TLayoutReader.h"

namespace {
// Starts at the control itself and climbs to the one without a parent; null when that topmost
// control is not a TForm.
TForm* ParentForm(TControl* control) {
  TControl* top = control;
  while (top->Parent()) top = top->Parent();
  return dynamic_cast<TForm*>(top);
}
}  // namespace

TButton::TButton(TComponent* owner) : TControl(owner, new ButtonWidget()) {
  SetTabStop(true);
  QObject::connect(&Button(), &QPushButton::clicked, [this] { Application->Guard([this] { Click(); }); });
}

ButtonWidget& TButton::Button() const { return *static_cast<ButtonWidget*>(Widget()); }

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Button().setText(QString::fromStdString(caption_));
}

bool TButton::Default() const { return Button().isDefault(); }

void TButton::SetDefault(bool isDefault) { Button().setDefault(isDefault); }

void TButton::Click() {
  // The result is set before the handler runs, so OnClick can still replace it; a ModalResult of 0
  // is passed on too.
  if (TForm* form = ParentForm(this)) form->SetModalResult(modalResult_);
  if (onClick_) onClick_(this);
}

void TButton::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "Caption") {
    SetCaption(value.AsString(where));
  } else if (name == "Default") {
    SetDefault(value.AsBool(where));
  } else if (name == "ModalResult") {
    SetModalResult(value.AsInt(where));
  } else if (name == "OnClick") {
    onClick_ = reader.Handler(value, name);
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

void TButton::Loaded() { Button().WatchWindow(); }
