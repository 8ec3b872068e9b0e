#include "components/TFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

#include "components/ComponentStrings.h"
#include "components/ExecModal.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/FormWindow.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TLayoutReader.h"

namespace {
// The dialogs belong to the application's main window, as its modal children.
QWidget* OwnerWindow() {
  if (TForm* main = Application->MainForm()) return &main->Window();
  return QApplication::activeWindow();
}

// "a|*.a|b|*.b" -> Qt's "a (*.a)" entries; captions here already name their patterns.
QStringList QtFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString caption = parts[i];
    if (!caption.contains('(')) caption += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    filters << caption;
  }
  return filters;
}
}  // namespace

// On the monitor of the main window: centred across it, with a third of the height that the dialog leaves
// free above it and two thirds below. Where the desktop shows its own dialog, the desktop places it.
void TFileDialog::Place(QFileDialog& dialog, const QWidget* owner) {
  const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect monitor = screen->availableGeometry();
  dialog.resize(dialog.sizeHint().boundedTo(monitor.size()));
  dialog.move(monitor.left() + (monitor.width() - dialog.width()) / 2,
              monitor.top() + (monitor.height() - dialog.height()) / 3);
}

// The default extension goes onto a name without one that names no file: an existing file such as "README"
// is taken as it is, whether clicked or typed. (Qt's own default suffix would turn it into "README.txt".)
QString TFileDialog::WithDefaultExt(const QString& chosen) const {
  const QFileInfo info(chosen);
  if (defaultExt_.empty() || info.fileName().contains('.') || info.exists()) return chosen;
  return chosen + '.' + QString::fromStdString(defaultExt_);
}

bool TFileDialog::Execute() {
  QWidget* owner = OwnerWindow();
  QFileDialog dialog(owner);
  dialog.setAcceptMode(ForSaving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Both accept the name of a file that does not exist; opening it then fails with its own message.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Neither dialog asks anything about an existing file; the program asks its own question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = QtFilters(filter_);
  dialog.setNameFilters(filters);
  if (filterIndex_ >= 1 && filterIndex_ <= filters.size()) dialog.selectNameFilter(filters[filterIndex_ - 1]);
  if (!fileName_.empty()) dialog.selectFile(QString::fromStdString(fileName_));
  Place(dialog, owner);
  const int answer = ExecModal(dialog);
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = WithDefaultExt(dialog.selectedFiles().front()).toStdString();
  filterIndex_ = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (filterIndex_ < 1) filterIndex_ = 1;
  return true;
}

void TFileDialog::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "Filter") {
    filter_ = value.AsString(where);
  } else if (name == "FilterIndex") {
    filterIndex_ = value.AsInt(where);
  } else if (name == "DefaultExt") {
    defaultExt_ = value.AsString(where);
  } else if (name == "FileName") {
    fileName_ = value.AsString(where);
  } else if (name == "Options") {
    for (const std::string& option : value.AsSet(where)) {
      // Resizable dialogs that show no read-only box are the only kind there is.
      if (option != "ofHideReadOnly" && option != "ofEnableSizing") {
        throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
      }
    }
  } else {
    TComponent::ReadProperty(name, value, reader);
  }
}
