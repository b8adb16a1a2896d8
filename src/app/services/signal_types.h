#pragma once
// The value types that travel in the signal hub's signals between threads.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/vertical/dataset_all.h"
#include "dodedir/vertical/render.h"
#include "dodedir/vertical/tables.h"

namespace dodedir::app {

// Tables handed between threads are immutable and shared, never deep-copied.
using FramePtr = std::shared_ptr<const Frame>;
using DatasetAllPtr = std::shared_ptr<const vertical::DatasetAll>;
using DatasetNewPtr = std::shared_ptr<const vertical::DatasetNew>;
// The sheets a render trimmed, to replace the loaded ones in dataset_all.
using TrimmedSheetsPtr = std::shared_ptr<const std::vector<vertical::TrimmedSheet>>;
// Header name -> checked flag.
using HeadMap = QMap<QString, bool>;
// (relative path, sheet name) pairs.
using SheetPairs = QList<QPair<QString, QString>>;
using Duration = std::chrono::microseconds;

}  // namespace dodedir::app
