/*
 * Declares the main window as pointers to its controls, handlers for its commands and the name of
 * the current document. The constructor fills the pointers by name, and the private table makes
 * the handlers reachable by name.
 */
#pragma once

#include <string>

#include "components/TForm.h"

// Named here only as pointer targets, so the full headers are left to the source file.
class TAction;
class TActionList;
class TImageList;
class TLabel;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TRichEdit;
class TSaveDialog;
class TStatusBar;
class TTimer;
class TToolBar;

// The editor's main window.
class TQuillAppForm : public TForm {
 public:
  explicit TQuillAppForm(TComponent* owner);

  // These stay null until the constructor binds them.
  TStatusBar* StatusBar = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TLabel* TimeDisplay = nullptr;
  TRichEdit* RichEdit1 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* ToolsBar = nullptr;
  TMenuItem* OnTOP = nullptr;
  TMenuItem* ShowTime = nullptr;
  TActionList* ActionList1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  TTimer* Timer1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;

  // The document's file, or the text of SUntitledName while it has none.
  std::string FFileName;

  // Handlers need this exact signature to fit the table that Handlers builds.
  void FileNew1Execute(TObject* Sender);
  void FileOpen1Execute(TObject* Sender);
  void FileSave1Execute(TObject* Sender);
  void FileSaveAs1Execute(TObject* Sender);
  void FileExit1Execute(TObject* Sender);
  void HelpAbout1Execute(TObject* Sender);
  void ToolsPanel2Click(TObject* Sender);
  void StayOnTop(TObject* Sender);
  void ShowTimeClick(TObject* Sender);
  void Timer1Timer(TObject* Sender);

 private:
  // A new handler must be entered here too, under its name.
  THandlerTable Handlers();
};

extern TQuillAppForm* QuillAppForm;
