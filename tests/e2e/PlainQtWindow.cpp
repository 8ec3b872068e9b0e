// A plain Qt window and nothing of ours: how Qt itself ends when its display goes away.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("plain");
  window.resize(200, 100);
  window.show();
  return app.exec();
}
