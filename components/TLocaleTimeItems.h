#pragma once

#include <optional>
#include <string>
#include <string_view>

// The six items of a locale that make up its long time format, as texts. An item that cannot be read is
// std::nullopt, and the format then uses its fallback value.
struct TLocaleTimeItems {
  std::optional<std::string> LeadingZero;     // non-zero: the hour has a leading zero
  std::optional<std::string> Clock;           // zero: 12-hour clock with a day-half marker; non-zero: 24-hour
  std::optional<std::string> MarkerPosition;  // 12-hour clock only; non-zero: the marker comes before the time
  std::optional<std::string> Separator;       // the text between the hour and the minutes
  std::optional<std::string> Morning;         // the marker for the hours 0 to 11 (may be empty)
  std::optional<std::string> Evening;         // the marker for the hours 12 to 23 (may be empty)

  // Reads the items from the LC_TIME category of the named locale; an empty name means the user's locale as
  // the environment names it now (LC_ALL, LC_TIME, LANG). A locale that cannot be loaded gives no items.
  static TLocaleTimeItems FromLocale(const std::string& name);
  // Derives the items from a POSIX time format (strftime conversions; %r expands to ampmFormat, %T and %R
  // to their 24-hour forms) and the two markers. A format without an hour gives no hour, clock, position or
  // separator items.
  static TLocaleTimeItems FromPosix(std::string_view timeFormat, std::string_view ampmFormat, std::string morning,
                                    std::string evening);
};
