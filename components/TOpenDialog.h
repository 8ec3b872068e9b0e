#pragma once

#include "components/TFileDialog.h"

// The file dialog for choosing a file to open.
class TOpenDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  std::string ClassName() const override { return "TOpenDialog"; }

 protected:
  bool ForSaving() const override { return false; }
};
