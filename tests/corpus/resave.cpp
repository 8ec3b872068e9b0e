// Opens each named file the way the editor's Open does and saves it the way its Save does, into a folder.
//
// Usage: corpus-resave OUTPUT-FOLDER FILE...
// Each FILE is written to OUTPUT-FOLDER under its own name. A file that cannot be opened or saved is named
// on stderr with the error's message, the others go on, and the exit code is 1.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "components/Exception.h"
#include "richedit/TRichEdit.h"

namespace {

bool resave(const QString& input, const QDir& output) {
  const QString target = output.filePath(QFileInfo(input).fileName());
  try {
    TRichEdit edit(nullptr);
    edit.Lines().LoadFromFile(input.toStdString());
    edit.Lines().SaveToFile(target.toStdString());
    return true;
  } catch (const Exception& error) {
    std::fprintf(stderr, "%s: %s: %s\n", qPrintable(input), error.ClassName().c_str(), error.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: corpus-resave OUTPUT-FOLDER FILE...\n");
    return 2;
  }
  const QDir output(arguments.front());
  if (!output.exists() && !QDir().mkpath(output.path())) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(output.path()));
    return 2;
  }
  bool ok = true;
  for (const QString& input : arguments.mid(1)) ok = resave(input, output) && ok;
  return ok ? 0 : 1;
}
