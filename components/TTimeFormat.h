#pragma once

#include <ctime>
#include <string>

#include "components/TLocaleTimeItems.h"

// The long time format: a pattern built from a locale's six time items ("h:mm:ss AMPM", "hh:mm:ss", ...)
// and the texts it renders a time of day with.
class TTimeFormat {
 public:
  explicit TTimeFormat(const TLocaleTimeItems& items);

  // "h" or "hh", then ":mm:ss", with "AMPM " before or " AMPM" after on a 12-hour clock.
  const std::string& Pattern() const { return pattern_; }
  // The time of day (hour 0-23) in this format: ":" becomes the separator, "AMPM" the day-half marker.
  std::string Render(int hour, int minute, int second) const;
  // The local time of day now, in this format. The local time is read only when the second has changed since the
  // last call: a clock asks a hundred times a second, and each reading of the local time looks at the time zone.
  const std::string& RenderNow() const;

  // The program's long time format, built from the user's locale on first use and again after Invalidate.
  static const TTimeFormat& LongTime();
  // Makes the next LongTime re-read the user's locale. Called when the platform announces a locale change.
  static void Invalidate();

  // Where RenderNow takes the time from: the system's clock, or a clock of a test's own (nullptr: the system's
  // again), so that a test sets the time the clock shows instead of waiting for a second to pass.
  using Clock = std::time_t (*)();
  static void UseClock(Clock clock);

 private:
  std::string pattern_;
  std::string separator_;
  std::string morning_;
  std::string evening_;
  mutable std::time_t renderedSecond_ = -1;
  mutable std::string rendered_;
};
