#pragma once

#include <string>

// Whether `path` names an existing entry that is not a folder; a symbolic link counts as what it points to, so a
// dangling link is no file.
bool FileExists(const std::string& path);
