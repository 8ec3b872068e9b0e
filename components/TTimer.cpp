/*
 * Runs a handler periodically through a system timer. ReadProperty only stores settings; Loaded
 * and the two setters go through Arm, which decides whether the timer runs.
 */
#include "components/TTimer.h"

#include <algorithm>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/TApplication.h"
#include "components/TLayoutReader.h"
#include "components/TimerObject.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<TimerObject>([this] { Tick(); })) {}

// Defined here because unique_ptr needs the complete TimerObject to delete it.
TTimer::~TTimer() = default;

void TTimer::SetInterval(int interval) {
  interval_ = interval;
  Arm();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Arm();
}

void TTimer::Arm() {
  // Stopping first means that a timer that no longer qualifies stays stopped, and one that does
  // starts a fresh period.
  timer_->Stop();
  if (!loaded_ || !enabled_ || interval_ <= 0 || !onTimer_) return;
  // An interval of 3 runs at 10 ms, while interval_ keeps the 3.
  if (!timer_->Start(std::max(interval_, kShortestPeriodMs))) throw EOutOfResources(ComponentStrings::SNoTimers);
}

void TTimer::Tick() {
  Application->Guard([this] { onTimer_(this); });
}

void TTimer::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "Interval") {
    interval_ = value.AsInt(where);
  } else if (name == "Enabled") {
    enabled_ = value.AsBool(where);
  } else if (name == "OnTimer") {
    onTimer_ = reader.Handler(value, name);
  } else {
    TComponent::ReadProperty(name, value, reader);
  }
}

void TTimer::Loaded() {
  loaded_ = true;
  Arm();
}
