/*
 * Ties each component to its Qt widget: setters store the value in the control first and then push
 * it to the widget. Controls form a parent tree of their own, apart from ownership, and SetParent
 * mirrors it in the widget tree. Changes of alignment or visibility make the parent lay out its
 * children again through AlignControls, which places them with SetBounds. A shared table leads
 * from a widget back to its control; the constructor adds the entry and the destructor removes it.
 */
#include "components/TControl.h"

#include <unordered_map>

#include "components/ComponentStrings.h"
#include "components/Format.h"
#include "components/TControlEvents.h"
#include "components/TLayoutReader.h"
#include "components/TPopupMenu.h"

namespace {
// Which control holds which widget. Looked up on every key, focus change and idle moment, so a hash rather
// than a dynamic property (whose lookup compares names along the widget's class chain first).
std::unordered_map<const QWidget*, TControl*>& Holders() {
  static std::unordered_map<const QWidget*, TControl*> holders;
  return holders;
}

TAlign ReadAlign(const TLayoutValue& value, const std::string& where) {
  static const std::unordered_map<std::string_view, TAlign> names{
      {"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},     {"alBottom", TAlign::alBottom},
      {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient}};
  const auto found = names.find(value.AsIdentifier(where));
  if (found == names.end()) throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
  return found->second;
}

// Rounds to the nearest whole number for v of zero or more: 7 by 3/2 is (21 + 1) / 2 = 11. The
// product is taken in 64 bits so that it cannot overflow an int; d must not be zero.
int Scale(int v, int m, int d) { return static_cast<int>((static_cast<long long>(v) * m + d / 2) / d); }
}  // namespace

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), widget_(widget), heldWidget_(widget), events_(std::make_unique<TControlEvents>(*this)) {
  Holders()[heldWidget_] = this;
  widget_->setFocusPolicy(Qt::NoFocus);
}

// The links go first: controls held here may be destroyed later, by the base class or another
// owner, and must not reach back into this one's list. The table entry is erased by the saved key
// because widget_ turns null once Qt has deleted the widget, in which case the delete does
// nothing.
TControl::~TControl() {
  if (parent_) std::erase(parent_->controls_, this);
  for (TControl* c : controls_) c->parent_ = nullptr;
  Holders().erase(heldWidget_);
  delete widget_.data();
}

// Climbing the ancestors lets an inner widget, such as a scroll area's viewport, lead to its
// control. A null widget, or one outside every control, gives null.
TControl* TControl::FromWidget(const QWidget* widget) {
  const auto& holders = Holders();
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (const auto found = holders.find(w); found != holders.end()) return found->second;
  }
  return nullptr;
}

// A null parent only takes the control out of its old parent's list; the widget stays where it is
// in Qt's tree. The new parent is not realigned here.
void TControl::SetParent(TControl* parent) {
  if (parent_) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (!parent_) return;
  parent_->controls_.push_back(this);
  widget_->setParent(parent_->ClientWidget());
  // QWidget::setParent hides the widget and moves it to the parent's origin, so visibility and
  // bounds are applied again.
  widget_->setVisible(visible_);
  ApplyBounds();
}

// Does not realign the parent: AlignControls places its children through this method and would
// call itself without end.
void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyBounds();
}

void TControl::ApplyBounds() { widget_->setGeometry(left_, top_, width_, height_); }

// Going back to alNone leaves the control at the bounds its last alignment gave it, since those
// overwrote the earlier ones.
void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_) parent_->AlignControls();
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  // Showing a widget without a parent would open it as a window of its own, so until then the flag
  // is only stored and SetParent applies it.
  if (parent_) widget_->setVisible(visible);
  if (parent_) parent_->AlignControls();
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  widget_->setEnabled(enabled);
}

// Climbs until a control that has its own setting or has no parent; that one's showHint_ decides.
bool TControl::ShowHint() const {
  if (parentShowHint_ && parent_) return parent_->ShowHint();
  return showHint_;
}

void TControl::SetShowHint(bool show) {
  showHint_ = show;
  // An explicit setting ends the inheritance, otherwise ShowHint would go on answering with the
  // parent's value.
  parentShowHint_ = false;
  ShowHintChanged();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  popupMenu_ = menu;
  // Installing the same filter twice is harmless, as Qt keeps one entry and moves it to the front.
  // The filter stays after the menu is set to null, so TControlEvents checks for a menu on each
  // event.
  MouseWidget()->installEventFilter(events_.get());
  if (MouseWidget() != widget_) widget_->installEventFilter(events_.get());
}

void TControl::SetTabStop(bool tabStop) {
  tabStop_ = tabStop;
  widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TControl::ShowPopupMenu(const QPoint& globalPos) {
  if (popupMenu_ && popupMenu_->AutoPopup()) popupMenu_->Popup(globalPos);
}

void TControl::WatchResize() { ClientWidget()->installEventFilter(events_.get()); }

void TControl::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  // Each geometry row passes the other three current values along, so a layout may list Left, Top,
  // Width and Height in any order.
  static const PropertyTable<TControl> table{
      {"Left", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) {
         c.SetBounds(v.AsInt(r.Where("Left")), c.top_, c.width_, c.height_);
       }},
      {"Top", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) {
         c.SetBounds(c.left_, v.AsInt(r.Where("Top")), c.width_, c.height_);
       }},
      {"Width", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) {
         c.SetBounds(c.left_, c.top_, v.AsInt(r.Where("Width")), c.height_);
       }},
      {"Height", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) {
         c.SetBounds(c.left_, c.top_, c.width_, v.AsInt(r.Where("Height")));
       }},
      {"Align", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) { c.SetAlign(ReadAlign(v, r.Where("Align"))); }},
      {"Visible", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) { c.SetVisible(v.AsBool(r.Where("Visible"))); }},
      {"Enabled", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) { c.SetEnabled(v.AsBool(r.Where("Enabled"))); }},
      {"Hint", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) { c.SetHint(v.AsString(r.Where("Hint"))); }},
      {"ShowHint", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) { c.SetShowHint(v.AsBool(r.Where("ShowHint"))); }},
      {"ParentShowHint", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) {
         c.parentShowHint_ = v.AsBool(r.Where("ParentShowHint"));
         c.ShowHintChanged();
       }},
      {"TabStop", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) { c.SetTabStop(v.AsBool(r.Where("TabStop"))); }},
      {"TabOrder", [](TControl&, const TLayoutValue& v, TLayoutReader& r) { v.AsInt(r.Where("TabOrder")); }},
      {"PopupMenu", [](TControl& c, const TLayoutValue& v, TLayoutReader& r) {
         r.Reference<TPopupMenu>(v, "PopupMenu", [&c](TPopupMenu* m) { c.SetPopupMenu(m); });
       }},
  };
  // Names missing from this table go on to the base class, which raises the error for unknown
  // ones.
  if (!Apply(table, *this, name, value, reader)) TComponent::ReadProperty(name, value, reader);
}

void TControl::InsertChild(TComponent& child, TLayoutReader& reader) {
  auto* control = dynamic_cast<TControl*>(&child);
  if (!control) {
    TComponent::InsertChild(child, reader);
    return;
  }
  control->SetParent(this);
}

// Works on the stored, already rounded numbers, so scaling back need not restore them: 5 halved is
// 3, and 3 doubled is 6.
void TControl::ScaleBy(int m, int d) {
  left_ = Scale(left_, m, d);
  top_ = Scale(top_, m, d);
  width_ = Scale(width_, m, d);
  height_ = Scale(height_, m, d);
  ApplyBounds();
  for (TControl* c : controls_) c->ScaleBy(m, d);
}

// Each edge control takes a strip off what is left, so order matters. In a 200 x 100 area a top
// control 20 high gets the full width; a left control 50 wide after it gets 50 x 80 at (0, 20),
// and a client control the remaining 150 x 80 at (50, 20).
void TControl::AlignControls() {
  QRect rest = ClientWidget()->rect();
  auto place = [](TControl* c, const QRect& r) { c->SetBounds(r.x(), r.y(), r.width(), r.height()); };
  for (TControl* c : controls_) {
    // Hidden controls claim no space, which is why SetVisible realigns the parent.
    if (!c->visible_) continue;
    switch (c->align_) {
      case TAlign::alTop:
        place(c, QRect(rest.left(), rest.top(), rest.width(), c->height_));
        rest.setTop(rest.top() + c->height_);
        break;
      case TAlign::alBottom:
        // QRect::bottom() is the last row inside, hence the + 1: with rows 0 to 99 and a height of
        // 20, the control starts at 80 and the rest ends at 79.
        place(c, QRect(rest.left(), rest.bottom() + 1 - c->height_, rest.width(), c->height_));
        rest.setBottom(rest.bottom() - c->height_);
        break;
      case TAlign::alLeft:
        place(c, QRect(rest.left(), rest.top(), c->width_, rest.height()));
        rest.setLeft(rest.left() + c->width_);
        break;
      case TAlign::alRight:
        place(c, QRect(rest.right() + 1 - c->width_, rest.top(), c->width_, rest.height()));
        rest.setRight(rest.right() - c->width_);
        break;
      default:
        break;
    }
  }
  // A second pass, because the client area is known only after all edges are claimed. Several
  // client controls get the same rectangle and overlap.
  for (TControl* c : controls_) {
    // Edges may claim more than there is: 20 at the top and 20 at the bottom of 30 rows leave a
    // height of -10, which is raised to 0.
    if (c->visible_ && c->align_ == TAlign::alClient) place(c, QRect(rest.topLeft(), rest.size().expandedTo({0, 0})));
  }
}
