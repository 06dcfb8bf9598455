/*
 * Arms a timer by giving it a schedule, which the message loop consults through wait, endRestIf
 * and deliverIfDue. Each setter ends in update, which starts a new grid from the current moment,
 * so even setting the same interval again postpones the next tick.
 */
#include "platform/forms/timer.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/event_targets.h"
#include "platform/forms/guarded_call.h"
#include "platform/process/clock.h"

namespace platform {

TTimer::TTimer() { Application.addTimer(this); }

TTimer::~TTimer() { Application.removeTimer(this); }

void TTimer::SetInterval(unsigned milliseconds) {
    interval_ = milliseconds;
    update();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    update();
}

void TTimer::update() {
    resting_ = false;
    if (enabled_ && interval_ != 0 && onTimer_) {
        // An interval of 3 is raised to 10 ms, a period of 10,000,000 ns.
        auto period = std::max(interval_, kMinimumPeriodMs) * TickSchedule::Nanos{1'000'000};
        schedule_ = std::make_unique<TickSchedule>(period, monotonicNanos());
    } else {
        schedule_.reset();
    }
}

void TTimer::RestUntilEvent() {
    if (!schedule_) return;
    resting_ = true;
    boxesAtRest_ = detail::modalCount();
}

TickSchedule::Nanos TTimer::wait(TickSchedule::Nanos now) const {
    return schedule_ && !resting_ ? schedule_->wait(now) : -1;
}

void TTimer::endRestIf(bool eventCame, TickSchedule::Nanos now) {
    // A resting timer has a schedule, since update ends the rest whenever it replaces or drops
    // one.
    if (!resting_ || (!eventCame && detail::modalCount() == boxesAtRest_)) return;
    resting_ = false;
    schedule_->skipUntil(now);
}

void TTimer::deliverIfDue(TickSchedule::Nanos now) {
    if (!schedule_ || resting_ || !schedule_->due(now)) return;
    // The deadline moves on before the handler runs, so that loops nested inside it see the next one.
    schedule_->take(now);
    // A copy, since the handler may call SetOnTimer and replace onTimer_ while it runs.
    TNotifyEvent handler = onTimer_;
    detail::callGuarded([&] { handler(this); });
}

}  // namespace platform
