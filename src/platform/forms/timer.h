#pragma once
#include <functional>
#include <memory>

#include "platform/forms/object.h"
#include "platform/forms/tick_schedule.h"

// The timer component. Like the window system's timer it stands on, it never delivers faster than
// once per kMinimumPeriodMs, whatever shorter Interval it is asked for, and its ticks come only
// through message loops.
namespace platform {

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TTimer : public TComponent {
public:
    static constexpr unsigned kMinimumPeriodMs = 10;

    TTimer();
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    // The timer is armed whenever it is enabled, has a non-zero interval and a handler.
    void SetInterval(unsigned milliseconds);
    void SetEnabled(bool enabled);
    void SetOnTimer(TNotifyEvent handler);
    unsigned Interval() const { return interval_; }
    bool Armed() const { return schedule_ != nullptr; }

    // Used by the message loop.
    // Nanoseconds from `now` to the next tick; negative when the timer is not armed.
    TickSchedule::Nanos wait(TickSchedule::Nanos now) const;
    // Runs the handler if a tick is due; an error it raises is shown in the error box.
    void deliverIfDue(TickSchedule::Nanos now);

private:
    void update();

    unsigned interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
    std::unique_ptr<TickSchedule> schedule_;
};

}  // namespace platform
