/*
 * Runs the "Start" combine on a pool thread. It holds its own copies of the engine-side inputs,
 * converted from Qt types when the task is built. Progress, the finished frame with its start and
 * end times, or the error text all go back through the task's SignalsManager.
 */
#include "vertical/worker_append.h"

#include <QDateTime>
#include <exception>

#include "dodedir/vertical/combine.h"

namespace dodedir::app {

// A level below 1 is raised to 1. For example, 0 or -3 both become a level of 1.
WorkerAppend::WorkerAppend(DatasetNewPtr dataset_new, FramePtr active_mask, HeadMap shared_head, HeadMap other_head,
                           int list_widget_level)
    : dataset_new_(std::move(dataset_new)),
      active_mask_(std::move(active_mask)),
      shared_head_(to_std(shared_head)),
      other_head_(to_std(other_head)),
      level_(static_cast<std::size_t>(std::max(1, list_widget_level))) {}

void WorkerAppend::run() {
    try {
        const QDateTime start = QDateTime::currentDateTime();
        // These empty statics stand in for null pointers, so combine_tables always gets valid
        // references.
        static const vertical::DatasetNew no_tables;
        static const Frame no_mask;
        Frame out = vertical::combine_tables(dataset_new_ ? *dataset_new_ : no_tables,
                                             active_mask_ ? *active_mask_ : no_mask, shared_head_, other_head_, level_,
                                             [this](const std::string& file, int number, int total) {
                                                 emit signals_manager()->append_process_signal(to_q(file), number, total);
                                                 return true;
                                             });
        // The start time is taken before the combine, so the interval covers the whole combine.
        // The frame is moved into a shared const pointer so receivers on other threads can share
        // it without copying.
        emit signals_manager()->append_finish_signal(std::make_shared<const Frame>(std::move(out)), start,
                                             QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        // Only std::exception is caught here. Any other thrown type leaves run() without sending a
        // signal.
        emit signals_manager()->append_fail_signal(QString::fromStdString(e.what()));
    }
}

}  // namespace dodedir::app
