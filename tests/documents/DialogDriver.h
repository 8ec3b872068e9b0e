#pragma once

#include <QApplication>
#include <QDialog>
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
  QStringList filters;
  QString selectedFilter;
  QRect frame;
  QSize size;
};

// Answers the modal windows that a command opens, in order, from a script of steps; records what each showed.
// A window that the script does not expect is recorded as "unexpected" and closed, so a test fails instead of
// hanging.
class DialogDriver {
 public:
  using Step = std::function<void(QWidget&, DialogDriver&)>;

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
      if (filterIndex > 0) dialog->selectNameFilter(dialog->nameFilters().value(filterIndex - 1));
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
      static_cast<QDialog*>(dialog)->accept();
    };
  }
  static Step CancelFileDialog(int filterIndex = 0) {
    return [filterIndex](QWidget& w, DialogDriver& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&w);
      if (!dialog) return d.Unexpected(w);
      d.RecordFileDialog(*dialog);
      if (filterIndex > 0) dialog->selectNameFilter(dialog->nameFilters().value(filterIndex - 1));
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
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
          if (b->text() == how) QTest::mouseClick(b, Qt::LeftButton);
        }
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
  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == handled_ || !QApplication::focusWidget()) return;
    handled_ = w;
    if (steps_.empty()) return Unexpected(*w);
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(*w, *this);
  }

  void Unexpected(QWidget& w) {
    seen << QString("unexpected: ") + w.metaObject()->className();
    if (auto* dialog = qobject_cast<QDialog*>(&w)) dialog->reject();
  }

  void RecordFileDialog(QFileDialog& dialog) {
    FileDialogView view;
    view.saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    const QString name = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
    if (!name.isEmpty()) view.proposed = dialog.directory().absoluteFilePath(name);
    view.filters = dialog.nameFilters();
    view.selectedFilter = dialog.selectedNameFilter();
    view.frame = dialog.frameGeometry();
    view.size = dialog.size();
    fileDialogs.push_back(view);
    seen << (view.saving ? "save dialog" : "open dialog");
  }

  std::deque<Step> steps_;
  QPointer<QWidget> handled_;
  QTimer timer_;
};
