#pragma once

// The program: sets the title, creates the windows and runs the event loop. Returns the exit code: 0 after a
// normal end, 1 when a window could not be created.
int QuillApp();
