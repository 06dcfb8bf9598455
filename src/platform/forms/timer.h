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

    // Called by the handler when the ticks after this one would change nothing until the window
    // system reports an event or a box opens or closes. The timer leaves them out, and after such an
    // event or box its next tick comes at the next point of its grid, as if none had been left out.
    // Re-arming the timer ends the rest too.
    void RestUntilEvent();
    bool Resting() const { return resting_; }

    // Used by the message loop.
    // Nanoseconds from `now` to the next tick; negative when the timer is not armed or rests.
    TickSchedule::Nanos wait(TickSchedule::Nanos now) const;
    // Runs the handler if a tick is due and the timer does not rest; an error it raises is shown in
    // the error box.
    void deliverIfDue(TickSchedule::Nanos now);
    // Ends a rest when an event has come (`eventCame`) or the number of open boxes has changed since
    // it began; the ticks left out meanwhile are skipped.
    void endRestIf(bool eventCame, TickSchedule::Nanos now);

private:
    void update();

    unsigned interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
    std::unique_ptr<TickSchedule> schedule_;
    bool resting_ = false;
    int boxesAtRest_ = 0;
};

}  // namespace platform
