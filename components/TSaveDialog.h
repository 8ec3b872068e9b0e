#pragma once

#include "components/TFileDialog.h"

// The file dialog for choosing a file to save.
class TSaveDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  std::string ClassName() const override { return "TSaveDialog"; }

 protected:
  bool ForSaving() const override { return true; }
};
