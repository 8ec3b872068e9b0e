/*
 * Ties each component class to the text name under which the registry knows it, all in one
 * function that has to be called explicitly.
 */
#include "components/StandardComponents.h"

#include "components/TAction.h"
#include "components/TActionList.h"
#include "components/TButton.h"
#include "components/TComponentRegistry.h"
#include "components/TEditCopy.h"
#include "components/TEditCut.h"
#include "components/TEditPaste.h"
#include "components/TImage.h"
#include "components/TImageList.h"
#include "components/TLabel.h"
#include "components/TMainMenu.h"
#include "components/TMenuItem.h"
#include "components/TOpenDialog.h"
#include "components/TPanel.h"
#include "components/TPopupMenu.h"
#include "components/TSaveDialog.h"
#include "components/TStatusBar.h"
#include "components/TTimer.h"
#include "components/TToolBar.h"
#include "components/TToolButton.h"

// Each line pairs a class with its name as a string. The compiler checks the class but not the
// string, so a misspelt name still builds and only shows when something looks the class up. A new
// component needs its header included above and a line here; the order of the lines follows the
// names and carries no dependency visible in the calls. Call this before reading a layout that
// uses these classes.
void RegisterStandardComponents() {
  TComponentRegistry::Register<TAction>("TAction");
  TComponentRegistry::Register<TActionList>("TActionList");
  TComponentRegistry::Register<TButton>("TButton");
  TComponentRegistry::Register<TEditCut>("TEditCut");
  TComponentRegistry::Register<TEditCopy>("TEditCopy");
  TComponentRegistry::Register<TEditPaste>("TEditPaste");
  TComponentRegistry::Register<TImage>("TImage");
  TComponentRegistry::Register<TImageList>("TImageList");
  TComponentRegistry::Register<TLabel>("TLabel");
  TComponentRegistry::Register<TMainMenu>("TMainMenu");
  TComponentRegistry::Register<TMenuItem>("TMenuItem");
  TComponentRegistry::Register<TOpenDialog>("TOpenDialog");
  TComponentRegistry::Register<TPanel>("TPanel");
  TComponentRegistry::Register<TPopupMenu>("TPopupMenu");
  TComponentRegistry::Register<TSaveDialog>("TSaveDialog");
  TComponentRegistry::Register<TStatusBar>("TStatusBar");
  TComponentRegistry::Register<TTimer>("TTimer");
  TComponentRegistry::Register<TToolBar>("TToolBar");
  TComponentRegistry::Register<TToolButton>("TToolButton");
}
