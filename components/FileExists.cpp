/*
 * Asks stat, so devices and pipes pass; unreachable paths do not.
 */
#include "components/FileExists.h"

#include <sys/stat.h>

bool FileExists(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}
