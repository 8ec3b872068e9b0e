#include "app/QuillApp.h"

#include <QGuiApplication>

#include "components/TApplication.h"
#include "components/TResources.h"
#include "forms/about/About.h"
#include "forms/main/QuillMain.h"
#include "richedit/TRichEdit.h"

namespace {
// The names under which the desktop knows the program, set before any window exists: X11 takes its window
// class ("skripta", "skripta") from the application name, and a Wayland compositor the app id from the desktop
// entry's name, so that both find the entry and its icon.
void SetIdentity() {
  QCoreApplication::setApplicationName(QUILL_PROGRAM);
  QGuiApplication::setDesktopFileName(QUILL_APP_ID);
}
}  // namespace

int QuillApp() {
  Application->Initialize();
  SetIdentity();
  RegisterRichEditComponents();
  try {
    Application->SetTitle(TResources::String("SApplicationTitle"));
    Application->SetIcon("pen");
    Application->CreateForm(QuillAppForm);
    Application->CreateForm(AboutBox);
  } catch (...) {
    // A window that cannot be made never reaches the error display: the program cannot go on.
    Application->ShowStartupFailure(std::current_exception());
    Application->FreeForms();
    return 1;
  }
  return Application->Run();
}
