#pragma once
// "Start": the active tables renamed after the mask, trimmed to the checked
// columns and stacked under the meta columns File, Sheet, Row and Table.
#include "vertical/worker_base.h"

namespace dodedir::app {

class WorkerAppend : public VerticalWorker {
public:
    // active_mask is the task's own copy of df_mask_temp.
    WorkerAppend(DatasetNewPtr dataset_new, FramePtr active_mask, HeadMap shared_head, HeadMap other_head,
                 int list_widget_level);
    void run() override;

private:
    DatasetNewPtr dataset_new_;
    FramePtr active_mask_;
    vertical::HeaderMap shared_head_, other_head_;
    std::size_t level_;
};

}  // namespace dodedir::app
