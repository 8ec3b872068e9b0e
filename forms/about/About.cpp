/*
 * Gives TForm the form's class and layout names with an empty handler table, then binds the
 * control fields by name, so a field and its string must change together.
 */
#include "forms/about/About.h"

#include "components/TButton.h"
#include "components/TImage.h"
#include "components/TLabel.h"
#include "components/TPanel.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* owner) : TForm(owner, "TAboutBox", "About", THandlerTable{}) {
  Bind(Panel1, "Panel1");
  Bind(ProgramIcon, "ProgramIcon");
  Bind(ProductName, "ProductName");
  Bind(Version, "Version");
  Bind(Copyright, "Copyright");
  Bind(Comments, "Comments");
  Bind(Label1, "Label1");
  Bind(Label2, "Label2");
  Bind(OKButton, "OKButton");
}
