#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <deque>
#include <functional>

// What a file dialog showed when it came up.
struct FileDialogView {
  bool saving = false;
  QString proposed;  // folder and proposed name, or empty when the dialog proposed no name
  QStringList filters;  // the captions of the filter list, as shown
  QString selectedFilter;
  QStringList listed;   // the names listed in the dialog's folder, when the step asked for them
  QRect frame;
  QSize size;
};

// Answers the modal windows that a command opens, in order, from a script of steps; records what each showed.
// A window that the script does not expect is recorded as "unexpected" and closed, and so is a window still open
// kStepDeadlineMs after its step (a wrong answer, a button that is not there), recorded as "still open": a test
// fails instead of hanging.
class DialogDriver {
 public:
  using Step = std::function<void(QWidget&, DialogDriver&)>;
  static constexpr int kStepDeadlineMs = 10000;

  DialogDriver() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  DialogDriver& Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  bool Finished() const { return steps_.empty(); }

  QStringList seen;  // "open dialog", "save dialog", "question: <text>", "error: <text>", "unexpected: <class>"
  std::vector<FileDialogView> fileDialogs;

  // Steps for a file dialog: choose `path` (typed into the name field, with the filter of that index from 1 when
  // given), or cancel.
  static Step Choose(const QString& path, int filterIndex = 0) {
    return [path, filterIndex](QWidget& w, DialogDriver& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&w);
      if (!dialog) return d.Unexpected(w);
      d.RecordFileDialog(*dialog);
      PickFilter(*dialog, filterIndex);
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
      static_cast<QDialog*>(dialog)->accept();
    };
  }
  static Step CancelFileDialog(int filterIndex = 0) {
    return [filterIndex](QWidget& w, DialogDriver& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&w);
      if (!dialog) return d.Unexpected(w);
      d.RecordFileDialog(*dialog);
      PickFilter(*dialog, filterIndex);
      dialog->reject();
    };
  }
  // Step for a file dialog: go to `folder`, pick the filter of that index from 1, record the names listed once
  // the folder is read, and cancel.
  static Step ListFolder(const QString& folder, int filterIndex) {
    return [folder, filterIndex](QWidget& w, DialogDriver& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&w);
      if (!dialog) return d.Unexpected(w);
      d.RecordFileDialog(*dialog);
      PickFilter(*dialog, filterIndex);
      auto* model = dialog->findChild<QFileSystemModel*>();
      bool loaded = false;
      QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog, [&](const QString& dir) {
        loaded = loaded || QDir(dir) == QDir(folder);
      });
      dialog->setDirectory(folder);
      auto* view = dialog->findChild<QListView*>("listView");
      // The rows come after the folder is read, from the model's own thread: slow on a loaded machine. Every
      // folder listed here holds a file that its filter shows.
      const auto shown = [&] { return loaded && view->model()->rowCount(view->rootIndex()) > 0; };
      if (!QTest::qWaitFor(shown, 30000)) d.seen << "folder not read: " + folder;
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        d.fileDialogs.back().listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
      }
      d.fileDialogs.back().listed.sort();
      dialog->reject();
    };
  }
  // Steps for the overwrite question: "&Yes", "&No" or "Cancel" clicked, "Enter" or "Esc" pressed, "close box".
  static Step Answer(const QString& how) {
    return [how](QWidget& w, DialogDriver& d) {
      auto* box = qobject_cast<QDialog*>(&w);
      if (!box || w.objectName() != "MessageDialog") return d.Unexpected(w);
      for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) d.seen << "question: " + label->text();
      }
      if (how == "close box") {
        box->close();
      } else if (how == "Enter" || how == "Esc") {
        QTest::keyClick(QApplication::focusWidget(), how == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
      } else {
        bool clicked = false;
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
          if (b->text() == how) {
            QTest::mouseClick(b, Qt::LeftButton);
            clicked = true;
          }
        }
        if (!clicked) d.Unexpected(w, "no button " + how);
      }
    };
  }
  // Step for the error box: read it and press OK.
  static Step AcknowledgeError() {
    return [](QWidget& w, DialogDriver& d) {
      auto* box = qobject_cast<QMessageBox*>(&w);
      if (!box) return d.Unexpected(w);
      d.seen << "error: " + box->text();
      box->accept();
    };
  }

 private:
  // As the user picks it: from the dialog's list of filters.
  static void PickFilter(QFileDialog& dialog, int filterIndex) {
    if (filterIndex <= 0) return;
    auto* list = dialog.findChild<QComboBox*>("fileTypeCombo");
    list->setCurrentIndex(filterIndex - 1);
    emit list->activated(filterIndex - 1);
  }

  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w == handled_ && w->isVisible() && handledAt_.elapsed() > kStepDeadlineMs) {
      return Unexpected(*w, "still open after its step");
    }
    if (!w || !w->isVisible() || w == handled_ || !QApplication::focusWidget()) return;
    handled_ = w;
    handledAt_.start();
    if (steps_.empty()) return Unexpected(*w);
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(*w, *this);
  }

  void Unexpected(QWidget& w, const QString& why = "unexpected") {
    seen << why + ": " + w.metaObject()->className();
    if (auto* dialog = qobject_cast<QDialog*>(&w)) {
      dialog->reject();
    } else {
      w.close();
    }
    handledAt_.start();
  }

  void RecordFileDialog(QFileDialog& dialog) {
    FileDialogView view;
    view.saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    const QString name = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
    if (!name.isEmpty()) view.proposed = dialog.directory().absoluteFilePath(name);
    auto* list = dialog.findChild<QComboBox*>("fileTypeCombo");
    for (int i = 0; i < list->count(); ++i) view.filters << list->itemText(i);
    view.selectedFilter = dialog.selectedNameFilter();
    view.frame = dialog.frameGeometry();
    view.size = dialog.size();
    fileDialogs.push_back(view);
    seen << (view.saving ? "save dialog" : "open dialog");
  }

  std::deque<Step> steps_;
  QPointer<QWidget> handled_;
  QElapsedTimer handledAt_;
  QTimer timer_;
};
