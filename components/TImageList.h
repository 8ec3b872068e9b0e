#pragma once

#include <QIcon>
#include <vector>

#include "components/TComponent.h"

// Pictures of one size, by index. The layout names the picture of each index; an empty name leaves that
// index blank.
class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner) : TComponent(owner) {}
  std::string ClassName() const override { return "TImageList"; }

  int Count() const { return static_cast<int>(images_.size()); }
  // The picture at `index`, or a null icon for an index that is out of range or blank.
  QIcon Icon(int index) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;

 private:
  int width_ = 16;
  int height_ = 16;
  std::vector<QIcon> images_;
};
