/*
 * Wraps a QLabel to show a resource picture, whether named by the layout or by a SetPicture call.
 */
#include "components/TImage.h"

#include <QLabel>
#include <QPixmap>

#include "components/TLayoutReader.h"
#include "components/TResources.h"

TImage::TImage(TComponent* owner) : TControl(owner, new QLabel()) {
  Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label().setScaledContents(false);
}

QLabel& TImage::Label() const { return *static_cast<QLabel*>(Widget()); }

void TImage::SetPicture(const std::string& name) {
  Label().setPixmap(QPixmap(QString::fromStdString(TResources::ImagePath(name))));
  // Set last, so a name that ImagePath throws on leaves the old picture and its name in place.
  picture_ = name;
}

void TImage::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  if (name == "Picture") {
    SetPicture(value.AsString(reader.Where(name)));
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}
