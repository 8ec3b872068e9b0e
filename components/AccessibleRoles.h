#pragma once

// What assistive technology (a screen reader over AT-SPI) is told about our widgets where Qt's own account
// would mislead: a form's window is a frame, or a dialog when it has a dialog's border; the tool bar is a tool
// bar of its buttons, its spacing separators left out; a menu item's name is its caption, and its shortcut is
// its key binding; only the windows on screen are the application's windows.
class AccessibleRoles {
 public:
  // Installs the accounts; once is enough, later calls do nothing.
  static void Install();
};
