#pragma once

// What the standard edit commands need of the control that holds the focus.
class TCustomEdit {
 public:
  virtual ~TCustomEdit() = default;
  virtual int SelLength() const = 0;
  virtual void CutToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
};
