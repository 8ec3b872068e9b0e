#pragma once

#include <QWidget>

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// The face of a panel: an outer and an inner bevel, each lowered, raised or absent, and a caption centred
// in what the bevels leave. Held controls lie over the whole face, bevels included.
class PanelWidget : public QWidget {
  Q_OBJECT

 public:
  PanelWidget();
  void SetBevels(TBevelCut outer, TBevelCut inner, int width);
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelCut outer_ = TBevelCut::bvRaised;
  TBevelCut inner_ = TBevelCut::bvNone;
  int bevelWidth_ = 1;
  QString caption_;
};
