/*
 * Turns locale items into a time pattern and renders times by walking it. LongTime creates one
 * shared format on demand and Invalidate destroys it, so a reference from LongTime must not be
 * kept across an Invalidate. RenderNow takes the second from the clock in use and calls Render
 * only when it differs from the last one.
 */
#include "components/TTimeFormat.h"

#include <charconv>
#include <memory>

#include "components/LocaleWatcher.h"

namespace {
// A text that is not a number counts as 0.
int AsNumber(const std::string& text) {
  int value = 0;
  // Leading digits are enough: "12x" gives 12. An empty text, a leading space or a number too
  // large for int gives 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}

int Item(const std::optional<std::string>& item, int fallback) { return item ? AsNumber(*item) : fallback; }

// UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter passes
// and "::" does not.
bool IsOneCharacter(const std::string& text) {
  if (text.empty()) return false;
  std::size_t lead = 0;  // UTF-8 lead bytes, i.e. characters
  for (const char c : text) lead += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return lead == 1;
}

std::string TwoDigits(int value) { return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)}; }

std::unique_ptr<TTimeFormat>& Current() {
  static std::unique_ptr<TTimeFormat> current;
  return current;
}

TTimeFormat::Clock& ClockInUse() {
  static TTimeFormat::Clock clock = nullptr;
  return clock;
}
}  // namespace

TTimeFormat::TTimeFormat(const TLocaleTimeItems& items)
    : separator_(items.Separator && IsOneCharacter(*items.Separator) ? *items.Separator : ":"),
      morning_(items.Morning.value_or("am")),
      evening_(items.Evening.value_or("pm")) {
  const std::string hour = Item(items.LeadingZero, 0) != 0 ? "hh" : "h";
  const bool twelveHour = Item(items.Clock, 0) == 0;
  const bool markerFirst = Item(items.MarkerPosition, 0) != 0;
  // With no items at all this gives "h:mm:ss AMPM". LeadingZero "1" and Clock "1" give "hh:mm:ss",
  // where the marker's position no longer matters.
  pattern_ = (twelveHour && markerFirst ? "AMPM " : "") + hour + ":mm:ss" + (twelveHour && !markerFirst ? " AMPM" : "");
}

std::string TTimeFormat::Render(int hour, int minute, int second) const {
  const bool twelveHour = pattern_.find("AMPM") != std::string::npos;
  // On a 12-hour clock 0 and 12 both show as 12, and 13 as 1.
  const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
  std::string out;
  for (std::size_t i = 0; i < pattern_.size();) {
    // Longer tokens are tested first: taken as two single "h", "hh" would show 9 as "99" instead
    // of "09". Only the pattern is scanned, so letters in the inserted texts are never read as
    // tokens.
    const std::string_view rest = std::string_view(pattern_).substr(i);
    if (rest.starts_with("AMPM")) {
      // The marker goes by the 24-hour value, since the shown hour has lost the half of the day.
      out += hour < 12 ? morning_ : evening_;
      i += 4;
    } else if (rest.starts_with("hh")) {
      out += TwoDigits(shownHour);
      i += 2;
    } else if (rest.starts_with("h")) {
      out += std::to_string(shownHour);
      i += 1;
    } else if (rest.starts_with("mm")) {
      out += TwoDigits(minute);
      i += 2;
    } else if (rest.starts_with("ss")) {
      out += TwoDigits(second);
      i += 2;
    } else if (rest.front() == ':') {
      out += separator_;
      i += 1;
    } else {
      out += rest.front();
      i += 1;
    }
  }
  return out;
}

const std::string& TTimeFormat::RenderNow() const {
  const TTimeFormat::Clock clock = ClockInUse();
  const std::time_t now = clock ? clock() : std::time(nullptr);
  if (now != renderedSecond_) {
    std::tm local{};
    localtime_r(&now, &local);
    rendered_ = Render(local.tm_hour, local.tm_min, local.tm_sec);
    renderedSecond_ = now;
  }
  // The reference is to the cached text, which a later call may rewrite.
  return rendered_;
}

const TTimeFormat& TTimeFormat::LongTime() {
  LocaleWatcher::Watch();
  std::unique_ptr<TTimeFormat>& current = Current();
  if (!current) current = std::make_unique<TTimeFormat>(TLocaleTimeItems::FromLocale(""));
  return *current;
}

void TTimeFormat::Invalidate() { Current().reset(); }

void TTimeFormat::UseClock(Clock clock) { ClockInUse() = clock; }
