#pragma once
// The column settings file of the vertical merge: the column mask and the
// table switch as a JSON array of two objects, so a choice of columns can be
// saved and applied to a later render of similar data.
//
//   [ { "0": {ADDRESS: TEXT, ...}, "1": {...}, ... },   the mask, one key per column
//     { "include": {ADDRESS: true|false, ...} } ]        the switch
//
// Columns are written and read by their number (2 before 10); addresses in
// text order. UTF-8, indented by four spaces, non-ASCII written as it is.
#include <QByteArray>
#include <QString>

#include "dodedir/core/error.h"
#include "dodedir/core/frame.h"

namespace dodedir::app {

// The file text of a mask (rows labelled by table address, columns 0..W-1)
// and its switch (one "include" column).
QByteArray column_settings_json(const Frame& mask, const Frame& toggle);

// Writes the file; a failed write leaves any earlier file whole. Throws
// dodedir::Error naming the file.
void write_column_settings(const QString& path, const Frame& mask, const Frame& toggle);

struct ColumnSettings {
    Frame mask;    // rows by address, columns 0..W-1 in the numeric order of the keys
    Frame toggle;  // rows by address, the "include" column
};

// Reads a settings file's text. Throws dodedir::Error saying what is wrong
// when it is not such a file.
ColumnSettings parse_column_settings(const QByteArray& json);

// Reads the file. Throws dodedir::Error naming the file.
ColumnSettings read_column_settings(const QString& path);

}  // namespace dodedir::app
