/*
 * Carries out the editor's file, help and view commands. The constructor passes TForm a table that
 * leads from handler names to methods, then binds the control fields. The file commands share
 * FFileName: New sets it to the untitled name, Open and Save As set it to a path, and Save reads
 * it to choose between writing at once and asking for a path.
 */
#include "forms/main/QuillMain.h"

#include "components/Exception.h"
#include "components/FileExists.h"
#include "components/Format.h"
#include "components/TActionList.h"
#include "components/TImageList.h"
#include "components/TLabel.h"
#include "components/TMainMenu.h"
#include "components/TMenuItem.h"
#include "components/TMessageDialog.h"
#include "components/TOpenDialog.h"
#include "components/TPopupMenu.h"
#include "components/TResources.h"
#include "components/TSaveDialog.h"
#include "components/TStatusBar.h"
#include "components/TTimeFormat.h"
#include "components/TTimer.h"
#include "components/TToolBar.h"
#include "forms/about/About.h"
#include "richedit/TRichEdit.h"

TQuillAppForm* QuillAppForm = nullptr;

TQuillAppForm::TQuillAppForm(TComponent* owner) : TForm(owner, "TQuillAppForm", "QuillMain", Handlers()) {
  Bind(StatusBar, "StatusBar");
  Bind(ToolBar1, "ToolBar1");
  Bind(TimeDisplay, "TimeDisplay");
  Bind(RichEdit1, "RichEdit1");
  Bind(MainMenu1, "MainMenu1");
  Bind(ToolsBar, "ToolsBar");
  Bind(OnTOP, "OnTOP");
  Bind(ShowTime, "ShowTime");
  Bind(ActionList1, "ActionList1");
  Bind(ImageList1, "ImageList1");
  Bind(OpenDialog, "OpenDialog");
  Bind(SaveDialog, "SaveDialog");
  Bind(Timer1, "Timer1");
  Bind(PopupMenu1, "PopupMenu1");
}

THandlerTable TQuillAppForm::Handlers() {
  // Turns a method pointer into a callable taking just the sender. It captures this, so the
  // table's entries must not be called after the form is gone.
  auto bind = [this](void (TQuillAppForm::*handler)(TObject*)) {
    return [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  return {
      {"FileNew1Execute", bind(&TQuillAppForm::FileNew1Execute)},
      {"FileOpen1Execute", bind(&TQuillAppForm::FileOpen1Execute)},
      {"FileSave1Execute", bind(&TQuillAppForm::FileSave1Execute)},
      {"FileSaveAs1Execute", bind(&TQuillAppForm::FileSaveAs1Execute)},
      {"FileExit1Execute", bind(&TQuillAppForm::FileExit1Execute)},
      {"HelpAbout1Execute", bind(&TQuillAppForm::HelpAbout1Execute)},
      {"ToolsPanel2Click", bind(&TQuillAppForm::ToolsPanel2Click)},
      {"StayOnTop", bind(&TQuillAppForm::StayOnTop)},
      {"ShowTimeClick", bind(&TQuillAppForm::ShowTimeClick)},
      {"Timer1Timer", bind(&TQuillAppForm::Timer1Timer)},
  };
}

void TQuillAppForm::FileNew1Execute(TObject*) {
  FFileName = TResources::String("SUntitledName");
  RichEdit1->Clear();
}

void TQuillAppForm::FileOpen1Execute(TObject*) {
  // A dismissed dialog leaves both the text and FFileName as they were.
  if (!OpenDialog->Execute()) return;
  RichEdit1->Lines().LoadFromFile(OpenDialog->FileName());
  // Set after loading: should the load throw, FFileName still names the earlier file, and a later
  // save does not go to the one that failed to open.
  FFileName = OpenDialog->FileName();
  RichEdit1->SetFocus();
}

void TQuillAppForm::FileSave1Execute(TObject* Sender) {
  // The untitled name doubles as the mark for a document without a file, so this must read the
  // same resource string as FileNew1Execute.
  if (FFileName == TResources::String("SUntitledName")) {
    FileSaveAs1Execute(Sender);
    return;
  }
  RichEdit1->Lines().SaveToFile(FFileName);
}

void TQuillAppForm::FileSaveAs1Execute(TObject*) {
  if (!SaveDialog->Execute()) return;
  const std::string path = SaveDialog->FileName();
  // The question is put only when the file exists. No and Cancel have the same effect: nothing is
  // written and FFileName stays.
  if (FileExists(path) && MessageDlg(Format(TResources::String("SOverwritePrompt"), {path}),
                                     TMsgDlgType::mtConfirmation,
                                     {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}) != mrYes) {
    return;
  }
  RichEdit1->Lines().SaveToFile(path);
  // Adopted only once the write has returned, so a save that throws does not change the document's
  // file.
  FFileName = path;
}

void TQuillAppForm::FileExit1Execute(TObject*) { Close(); }

// AboutBox must point to a created form by now; it starts out null.
void TQuillAppForm::HelpAbout1Execute(TObject*) { AboutBox->ShowModal(); }

void TQuillAppForm::ToolsPanel2Click(TObject* Sender) {
  // The cast is unchecked, so this handler must be called with a menu item as its sender; the same
  // holds for the two below.
  auto* item = static_cast<TMenuItem*>(Sender);
  item->SetChecked(!item->Checked());
  // The tick is flipped first and the bar follows it: an unticked item becomes ticked and the bar
  // appears.
  ToolBar1->SetVisible(item->Checked());
}

void TQuillAppForm::StayOnTop(TObject* Sender) {
  auto* item = static_cast<TMenuItem*>(Sender);
  item->SetChecked(!item->Checked());
  // The style is derived from the new tick, so turning it off returns the form to normal.
  SetFormStyle(item->Checked() ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
}

void TQuillAppForm::ShowTimeClick(TObject* Sender) {
  auto* item = static_cast<TMenuItem*>(Sender);
  item->SetChecked(!item->Checked());
  TimeDisplay->SetVisible(item->Checked());
}

void TQuillAppForm::Timer1Timer(TObject*) {
  // Runs whether or not the clock is visible, so the caption stays current while hidden.
  TimeDisplay->SetCaption(TTimeFormat::LongTime().RenderNow());
}
