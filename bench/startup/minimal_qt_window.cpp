/*
 * Opens a bare text edit window and runs the event loop.
 */
#include <QApplication>
#include <QTextEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextEdit edit;
  edit.setWindowTitle("minimal");
  edit.resize(395, 231);
  edit.show();
  return app.exec();
}
