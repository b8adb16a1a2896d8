/*
 * Saves the combined frame on a pool thread and reports the saved name with its timing, or the
 * error text, through the task's SignalsManager.
 */
#include "vertical/worker_save.h"

#include <exception>

#include "dodedir/vertical/save_output.h"

namespace dodedir::app {

WorkerSave::WorkerSave(FramePtr output, QString file_name, QString option, QDateTime start)
    : output_(std::move(output)), file_name_(std::move(file_name)), option_(std::move(option)), start_(std::move(start)) {}

void WorkerSave::run() {
    try {
        static const Frame nothing;
        // save_output returns the name it actually wrote. That name, not file_name_, is what the
        // finish signal carries.
        const std::string name =
            vertical::save_output(output_ ? *output_ : nothing, to_std(file_name_), to_std(option_));
        // The interval runs from `start_`, the combine's end time, to the moment the save returns.
        emit signals_manager()->signal_save_finished(to_q(name), start_, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        emit signals_manager()->signal_save_failed(QString::fromStdString(e.what()));
    }
}

}  // namespace dodedir::app
