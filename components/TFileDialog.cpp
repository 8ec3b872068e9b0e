#include "components/TFileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

#include <vector>

#include "components/ComponentStrings.h"
#include "components/ExecModal.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/FormWindow.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TLayoutReader.h"

namespace {
// Qt's dialog closes with its name field's completion list still open when Return in that list accepts the
// name, and the list keeps the keyboard until the dialog is destroyed: the keys typed next would go to it and be
// lost. The list goes before the dialog does.
class FileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void done(int result) override {
    while (QWidget* popup = QApplication::activePopupWidget()) {
      if (!popup->close()) break;
    }
    QFileDialog::done(result);
  }
};

// The dialogs belong to the application's main window, as its modal children.
QWidget* OwnerWindow() {
  if (TForm* main = Application->MainForm()) return &main->Window();
  return QApplication::activeWindow();
}

struct DialogFilter {
  QString caption;   // what the dialog shows
  QString qtFilter;  // what Qt matches: the caption's text before its brackets, then the patterns in brackets
};

// On Linux a file name need not have a dot: the pattern that means "every file" is "*", not "*.*".
QString LinuxPattern(const QString& pattern) { return pattern.trimmed() == "*.*" ? QString("*") : pattern.trimmed(); }

// "a|*.a|b|*.b" -> entries of caption and pattern; a caption that names no pattern gets its patterns in brackets.
std::vector<DialogFilter> DialogFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  std::vector<DialogFilter> filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = LinuxPattern(pattern);
    const QString shown = patterns.join(' ');
    const QString caption = parts[i].contains('(') ? parts[i] : parts[i] + " (" + shown + ")";
    const QString stem = caption.left(caption.indexOf('(')).trimmed();
    filters.push_back({caption, stem + " (" + shown + ")"});
  }
  return filters;
}

// Qt's own dialog shows the text that it matches; its list gets the captions back.
void ShowCaptions(QFileDialog& dialog, const std::vector<DialogFilter>& filters) {
  auto* list = dialog.findChild<QComboBox*>("fileTypeCombo");
  if (!list || list->count() != static_cast<int>(filters.size())) return;
  for (int i = 0; i < list->count(); ++i) list->setItemText(i, filters[i].caption);
}

// The filter index from 1 of what the dialog reports as chosen: a caption from Qt's own dialog, the matched
// text from the desktop's.
int ChosenIndex(const QString& chosen, const std::vector<DialogFilter>& filters) {
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (chosen == filters[i].caption || chosen == filters[i].qtFilter) return static_cast<int>(i) + 1;
  }
  return 1;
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
  FileDialog dialog(owner);
  dialog.setAcceptMode(ForSaving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Both accept the name of a file that does not exist; opening it then fails with its own message.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Neither dialog asks anything about an existing file; the program asks its own question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const std::vector<DialogFilter> filters = DialogFilters(filter_);
  QStringList qtFilters;
  for (const DialogFilter& f : filters) qtFilters << f.qtFilter;
  dialog.setNameFilters(qtFilters);
  if (filterIndex_ >= 1 && filterIndex_ <= qtFilters.size()) dialog.selectNameFilter(qtFilters[filterIndex_ - 1]);
  ShowCaptions(dialog, filters);
  if (!fileName_.empty()) dialog.selectFile(QString::fromStdString(fileName_));
  Place(dialog, owner);
  const int answer = ExecModal(dialog);
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = WithDefaultExt(dialog.selectedFiles().front()).toStdString();
  filterIndex_ = ChosenIndex(dialog.selectedNameFilter(), filters);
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
