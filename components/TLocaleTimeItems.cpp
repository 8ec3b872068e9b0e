/*
 * Derives clock settings from a POSIX time format. FromLocale fetches the format and markers from
 * the system and passes them to FromPosix, which expands the composite conversions, splits the
 * result into conversions and reads the settings off the first hour it finds. Settings that cannot
 * be derived stay unset.
 */
#include "components/TLocaleTimeItems.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <vector>

namespace {
// The POSIX clock when a locale's own 12-hour format is empty.
constexpr std::string_view kPosixAmPmFormat = "%I:%M:%S %p";

struct Conversion {
  char letter;
  bool noPadding;  // the "-" or "_" flag: no leading zero
  // Index in the format just past the letter, where the literal text after the conversion begins.
  std::size_t end;
};

// Makes one pass, so inserted text is not expanded again. Other pairs are copied whole, which
// keeps "%%T" a percent sign followed by T. A lone percent sign at the end is copied as it is.
std::string Expand(std::string_view format, std::string_view ampmFormat) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const char next = format[i + 1];
    if (next == 'T') out += "%H:%M:%S";
    else if (next == 'R') out += "%H:%M";
    else if (next == 'r') out += ampmFormat.empty() ? kPosixAmPmFormat : ampmFormat;
    else out.append(format.substr(i, 2));
    ++i;
  }
  return out;
}

std::vector<Conversion> Conversions(std::string_view format) {
  std::vector<Conversion> found;
  std::size_t i = 0;
  while ((i = format.find('%', i)) != std::string_view::npos) {
    std::size_t j = i + 1;
    bool noPadding = false;
    // A conversion is read as flags, width, an E or O modifier, then the letter. The test for '\0'
    // is needed because strchr also finds the terminator of its string.
    while (j < format.size() && format[j] != '\0' && std::strchr("_-0^#", format[j])) {
      noPadding = noPadding || format[j] == '-' || format[j] == '_';
      ++j;
    }
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;
    if (j >= format.size()) break;
    found.push_back({format[j], noPadding, j + 1});
    i = j + 1;
  }
  return found;
}

bool IsHour(char letter) { return letter == 'H' || letter == 'k' || letter == 'I' || letter == 'l'; }
}  // namespace

TLocaleTimeItems TLocaleTimeItems::FromPosix(std::string_view timeFormat, std::string_view ampmFormat,
                                             std::string morning, std::string evening) {
  TLocaleTimeItems items;
  items.Morning = std::move(morning);
  items.Evening = std::move(evening);
  const std::string format = Expand(timeFormat, ampmFormat);
  const std::vector<Conversion> conversions = Conversions(format);
  bool markerSeen = false;
  for (std::size_t k = 0; k < conversions.size(); ++k) {
    const Conversion& c = conversions[k];
    // Noted before the hour test, so at the first hour this tells whether a marker came earlier:
    // "%p %I:%M" gives position 1, "%I:%M %p" gives 0.
    if (c.letter == 'p' || c.letter == 'P') markerSeen = true;
    if (!IsHour(c.letter)) continue;
    const bool twelveHour = c.letter == 'I' || c.letter == 'l';
    // k and l pad with a space, not a zero, so they count as having no leading zero.
    const bool zero = !c.noPadding && (c.letter == 'H' || c.letter == 'I');
    items.LeadingZero = zero ? "1" : "0";
    items.Clock = twelveHour ? "0" : "1";
    items.MarkerPosition = twelveHour && markerSeen ? "1" : "0";
    // Searches back from the next conversion's letter to its percent sign, past flags and width.
    // In "%H:%M:%S" the hour ends at 2 and the next percent sign is at 3, so the separator is ":".
    // Without a next conversion, the rest of the format is taken.
    const std::size_t next = k + 1 < conversions.size() ? format.rfind('%', conversions[k + 1].end - 1) : format.size();
    items.Separator = format.substr(c.end, next - c.end);
    break;
  }
  return items;
}

TLocaleTimeItems TLocaleTimeItems::FromLocale(const std::string& name) {
  const locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!locale) return {};
  TLocaleTimeItems items = FromPosix(nl_langinfo_l(T_FMT, locale), nl_langinfo_l(T_FMT_AMPM, locale),
                                     nl_langinfo_l(AM_STR, locale), nl_langinfo_l(PM_STR, locale));
  // The strings from nl_langinfo_l belong to the locale, so it is freed only after FromPosix has
  // copied them into the items.
  freelocale(locale);
  return items;
}
