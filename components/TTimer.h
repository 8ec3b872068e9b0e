#pragma once

#include <memory>

#include "components/THandlerTable.h"
#include "components/TComponent.h"

class TimerObject;

// Calls its handler, with the timer as sender, every Interval milliseconds while enabled. Ticks never come
// faster than every 10 ms, however small the interval; Interval still reads what was set.
class TTimer : public TComponent {
 public:
  static constexpr int kShortestPeriodMs = 10;

  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  std::string ClassName() const override { return "TTimer"; }

  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  // Both re-arm the system timer; a refused timer raises EOutOfResources.
  void SetInterval(int interval);
  void SetEnabled(bool enabled);
  void SetOnTimer(TNotifyEvent handler) { onTimer_ = std::move(handler); }

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void Loaded() override;

 private:
  void Arm();
  void Tick();

  std::unique_ptr<TimerObject> timer_;
  int interval_ = 1000;
  bool enabled_ = true;
  bool loaded_ = false;
  TNotifyEvent onTimer_;
};
