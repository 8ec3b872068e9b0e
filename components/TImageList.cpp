/*
 * Fills an indexed list of icons from the layout, checking each named picture against the list's
 * size as it is read.
 */
#include "components/TImageList.h"

#include <QPixmap>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TLayoutReader.h"
#include "components/TResources.h"

QIcon TImageList::Icon(int index) const {
  if (index < 0 || index >= Count()) return {};
  return images_[static_cast<std::size_t>(index)];
}

void TImageList::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "Width") {
    width_ = value.AsInt(where);
  } else if (name == "Height") {
    height_ = value.AsInt(where);
  } else if (name == "Images") {
    images_.clear();
    for (const TLayoutValue& item : value.AsList(where)) {
      const std::string& picture = item.AsString(where);
      if (picture.empty()) {
        // A blank still takes a place, so later indexes hold: 'a', '', 'b' puts b at 2.
        images_.emplace_back();
        continue;
      }
      const QPixmap pixmap(QString::fromStdString(TResources::ImagePath(picture)));
      // Compared with the size read so far, so a Width or Height other than 16 must come before
      // Images. A picture that fails to load measures 0 by 0, which a 16 by 16 list refuses.
      if (pixmap.size() != QSize(width_, height_)) {
        throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where + " (" + picture + ")"}));
      }
      images_.emplace_back(pixmap);
    }
  } else {
    TComponent::ReadProperty(name, value, reader);
  }
}
