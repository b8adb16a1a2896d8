#pragma once
// A background task that reports through its own signal hub: the hub is made
// in the task's constructor on the creating (GUI) thread, receivers connect
// to it before the task starts, and it is released on its own thread.
#include <QRunnable>

#include "services/signals_manager.h"

namespace dodedir::app {

class SignalTask : public QRunnable {
public:
    SignalTask() : signals_(new SignalsManager) {}
    ~SignalTask() override { signals_->deleteLater(); }
    SignalTask(const SignalTask&) = delete;
    SignalTask& operator=(const SignalTask&) = delete;

    SignalsManager* signals_manager() const { return signals_; }

private:
    SignalsManager* signals_;
};

}  // namespace dodedir::app
