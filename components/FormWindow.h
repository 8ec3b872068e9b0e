#pragma once

#include <QWidget>

class QMenuBar;
class TForm;

// The top-level widget of a form: the menu bar, if any, above the client area that holds the controls.
class FormWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FormWindow(TForm& form);
  QWidget* Client() const { return client_; }
  void SetMenuBar(QMenuBar* menuBar);
  int MenuBarHeight() const;
  // Resizes the window so that the client area gets this size.
  void SetClientSize(int width, int height);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PlaceChildren();
  int MenuBarHeightFor(int width) const;

  TForm& form_;
  QWidget* client_;
  QMenuBar* menuBar_ = nullptr;
};
