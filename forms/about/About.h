#pragma once

#include "components/TForm.h"

class TButton;
class TImage;
class TLabel;
class TPanel;

// The About box: the program's icon, name, version and makers. Everything lives in its layout; it has no
// handlers, and OKButton's modal result closes it.
class TAboutBox : public TForm {
 public:
  explicit TAboutBox(TComponent* owner);

  TPanel* Panel1 = nullptr;
  TImage* ProgramIcon = nullptr;
  TLabel* ProductName = nullptr;
  TLabel* Version = nullptr;
  TLabel* Copyright = nullptr;
  TLabel* Comments = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TButton* OKButton = nullptr;
};

extern TAboutBox* AboutBox;
