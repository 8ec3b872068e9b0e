#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "components/TComponent.h"

class TPopupMenu;
class TControlEvents;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A component with a Qt widget of its own. It owns the widget; forms never touch Qt directly.
// A control may hold other controls; their places follow their Align in creation order.
class TControl : public TComponent {
 public:
  TControl(TComponent* owner, QWidget* widget);
  ~TControl() override;

  std::string ClassName() const override { return "TControl"; }
  QWidget* Widget() const { return widget_; }
  // Where the controls held by this one live.
  virtual QWidget* ClientWidget() const { return widget_; }
  // The control that holds `widget` or its nearest ancestor that a control holds.
  static TControl* FromWidget(const QWidget* widget);

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent);
  const std::vector<TControl*>& Controls() const { return controls_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  const std::string& Hint() const { return hint_; }
  virtual void SetHint(std::string hint) { hint_ = std::move(hint); }
  // Whether the control shows tool tips, taken from its container while ParentShowHint holds.
  bool ShowHint() const;
  void SetShowHint(bool show);
  bool ParentShowHint() const { return parentShowHint_; }

  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void InsertChild(TComponent& child, TLayoutReader& reader) override;

  // Multiplies every position and size by m / d, this control's and those it holds.
  virtual void ScaleBy(int m, int d);
  // Places the held controls: top, bottom, left and right edges claimed in creation order, then the client rest.
  virtual void AlignControls();
  // Opens the pop-up menu at a global position; the right button's release over the control calls it.
  void ShowPopupMenu(const QPoint& globalPos);

 protected:
  // The widget that takes the mouse for this control (a scroll area's viewport, say).
  virtual QWidget* MouseWidget() const { return widget_; }
  void WatchResize();
  virtual void ApplyBounds();
  virtual void ShowHintChanged() {}

 private:
  friend class TControlEvents;
  QPointer<QWidget> widget_;
  const QWidget* heldWidget_;  // the key of this control in the widget-to-control table, even once Qt deleted it
  std::unique_ptr<TControlEvents> events_;
  TControl* parent_ = nullptr;
  std::vector<TControl*> controls_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  bool tabStop_ = false;
  std::string hint_;
  TPopupMenu* popupMenu_ = nullptr;
};
