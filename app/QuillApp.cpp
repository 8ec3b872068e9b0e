#include "app/QuillApp.h"

#include "components/TApplication.h"
#include "components/TResources.h"
#include "forms/about/About.h"
#include "forms/main/QuillMain.h"
#include "richedit/TRichEdit.h"

int QuillApp() {
  Application->Initialize();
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
