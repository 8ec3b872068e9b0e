#pragma once

class QDialog;

// Runs a dialog of Qt's modally within the focused-form record, as TForm::ShowModal runs a form: the form
// underneath keeps its place in the record, so the focus coming back to it is no activation, and it gets the
// focus back when the dialog leaves no window active. Input given from the answer on is held until the handler
// that showed the dialog returns (TInputHold). Returns the dialog's result.
int ExecModal(QDialog& dialog);
