#pragma once
// Small source folders for the main window tests, written by the tests.
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "dodedir/app/config.h"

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

// Runs the Qt Test class T with the application folder under a temporary
// home of its own, made before the configuration is built.
template <class T>
int run_in_own_home(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    init_conf();
    QApplication app(argc, argv);
    T test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace dodedir::app::testing
