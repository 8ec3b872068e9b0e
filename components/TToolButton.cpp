/*
 * Joins a tool bar button's widget to the command it runs. While a layout is read, ReadProperty
 * gathers the button's own values in state_ and binds the action; Loaded then fills gaps from that
 * action, and ActionChanged keeps the values in step later. Refresh carries state_ over to the
 * widget. A click travels the other way, from the widget through Click to the action.
 */
#include "components/TToolButton.h"

#include "components/Hint.h"

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TAction.h"
#include "components/TApplication.h"
#include "components/TImageList.h"
#include "components/TLayoutReader.h"
#include "components/TToolBar.h"
#include "components/ToolButtonWidget.h"

TToolButton::TToolButton(TComponent* owner) : TControl(owner, new ToolButtonWidget()) {
  Button().setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The widget is also the connection's context object, so the connection ends when the widget is
  // destroyed.
  QObject::connect(&Button(), &QToolButton::clicked, &Button(), [this] { Application->Guard([this] { Click(); }); });
}

TToolButton::~TToolButton() {
  // The action keeps this button as a client and must drop it here. If the action went first,
  // ActionDestroyed has already set action_ to null.
  if (action_) action_->RemoveClient(this);
}

// The cast holds because the constructor gives TControl a ToolButtonWidget.
ToolButtonWidget& TToolButton::Button() const { return *static_cast<ToolButtonWidget*>(Widget()); }

bool TToolButton::ShownOnScreen() const {
  for (const TControl* c = this; c; c = c->Parent()) {
    if (!c->Visible()) return false;
  }
  return Widget()->window()->isVisible();
}

void TToolButton::Click() {
  if (action_) action_->Execute();
}

void TToolButton::SetHint(std::string hint) {
  state_.hint = hint;
  // Tool tips read the hint from TControl, so it is stored there as well as in state_; Refresh
  // then renews the accessible name, which is derived from it.
  TControl::SetHint(std::move(hint));
  Refresh();
}

void TToolButton::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  static const PropertyTable<TToolButton> table{
      {"Caption", [](TToolButton& b, const TLayoutValue& v, TLayoutReader& r) {
         b.state_.caption = v.AsString(r.Where("Caption"));
       }},
      {"ImageIndex", [](TToolButton& b, const TLayoutValue& v, TLayoutReader& r) {
         b.state_.imageIndex = v.AsInt(r.Where("ImageIndex"));
       }},
      {"Style", [](TToolButton& b, const TLayoutValue& v, TLayoutReader& r) {
         const std::string& style = v.AsIdentifier(r.Where("Style"));
         if (style != "tbsButton" && style != "tbsSeparator") {
           throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {r.Where("Style")}));
         }
         b.separator_ = style == "tbsSeparator";
         b.Button().SetSeparator(b.separator_);
       }},
      {"Action", [](TToolButton& b, const TLayoutValue& v, TLayoutReader& r) {
         r.Reference<TAction>(v, "Action", [&b](TAction* a) {
           // Binding and registering go together, so that the destructor's RemoveClient has a
           // matching AddClient.
           b.action_ = a;
           a->AddClient(&b);
         });
       }},
  };
  if (!Apply(table, *this, name, value, reader)) TControl::ReadProperty(name, value, reader);
}

void TToolButton::Loaded() {
  if (action_) {
    // The button takes from its command only what it leaves at the defaults.
    const TActionState& command = action_->State();
    if (state_.caption.empty()) state_.caption = command.caption;
    if (state_.hint.empty()) TControl::SetHint(state_.hint = command.hint);
    // With -1 here and 4 in the command the button gets 4; a picture of its own, say 7, stays.
    if (state_.imageIndex == -1) state_.imageIndex = command.imageIndex;
    // The button has no shortcut property of its own, so the command's is taken unconditionally.
    state_.shortCut = command.shortCut;
    // A button disabled in its layout stays disabled even if the command is enabled.
    if (state_.enabled) state_.enabled = command.enabled;
    if (state_.visible) state_.visible = command.visible;
  }
  Refresh();
}

void TToolButton::ActionChanged(const TActionState& before, const TActionState& after) {
  bool changed = Follow(state_.imageIndex, before.imageIndex, after.imageIndex);
  // The |= form runs Follow even when an earlier value has changed; a short-circuiting || would
  // leave later values behind.
  changed |= Follow(state_.enabled, before.enabled, after.enabled);
  changed |= Follow(state_.visible, before.visible, after.visible);
  changed |= Follow(state_.shortCut, before.shortCut, after.shortCut);
  if (Follow(state_.hint, before.hint, after.hint)) TControl::SetHint(state_.hint);
  if (changed) Refresh();
}

void TToolButton::Refresh() {
  ToolButtonWidget& button = Button();
  if (separator_) {
    button.setIcon({});
    return;
  }
  const auto* bar = dynamic_cast<const TToolBar*>(Parent());
  // Pictures come from the tool bar's image list; under another kind of parent the icon is empty.
  const TImageList* images = bar ? bar->Images() : nullptr;
  button.setIcon(images ? images->Icon(state_.imageIndex) : QIcon());
  if (images) button.setIconSize(QSize(images->Width(), images->Height()));
  button.setEnabled(state_.enabled);
  // A screen reader names the button by what its tool tip says first.
  button.setAccessibleName(QString::fromStdString(Hint::ShortPart(state_.hint)));
}
