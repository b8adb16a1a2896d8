#pragma once
// Small source folders for the main window tests, written by the tests.
#include <QString>
#include <QStringList>

namespace dodedir::app::testing {

// Writes `text` to dir/relative, creating folders; false on failure.
bool write_file(const QString& dir, const QString& relative, const QByteArray& bytes);

// A workbook with the given sheets, each holding one text cell.
void write_workbook(const QString& path, const QStringList& sheets);

// The mixed folder: two workbooks, a CSV in a subfolder, a broken workbook
// whose name holds markup, an office lock file and a text file.
//   alpha.xlsx      Sheet1, Zeta
//   beta.xlsx       Sheet1, Data
//   <i>bad.xlsx     not a workbook
//   sub/list.csv    2 lines
//   ~$alpha.xlsx, readme.txt   never listed
void write_mixed_folder(const QString& dir);

// `count` one-line CSV files named f0000.csv, f0001.csv, ...
void write_csv_folder(const QString& dir, int count);

}  // namespace dodedir::app::testing
