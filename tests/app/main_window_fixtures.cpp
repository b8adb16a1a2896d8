/*
 * Writes the small source folders that the main window tests load: raw bytes at relative paths,
 * and real workbooks built with the workbook writer, one text cell per sheet. The mixed folder
 * combines good and broken workbooks, a CSV in a subfolder, a lock file and a text file.
 */
#include "main_window_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dodedir/io/xlsx_writer.h"

namespace dodedir::app::testing {

bool write_file(const QString& dir, const QString& relative, const QByteArray& bytes) {
    const QString path = QDir(dir).filePath(relative);
    // Creates any missing parent folders first, such as sub for sub/list.csv; the write fails if
    // they cannot be made.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void write_workbook(const QString& path, const QStringList& sheets) {
    io::XlsxWriter book(path.toStdString());
    for (const QString& name : sheets) book.add_sheet(name.toStdString()).write_text(0, 0, "cell of " + name.toStdString());
    book.save();
}

void write_mixed_folder(const QString& dir) {
    QDir().mkpath(dir);
    write_workbook(QDir(dir).filePath("alpha.xlsx"), {"Sheet1", "Zeta"});
    write_workbook(QDir(dir).filePath("beta.xlsx"), {"Sheet1", "Data"});
    write_file(dir, "<i>bad.xlsx", "this is not a workbook");
    write_file(dir, "sub/list.csv", "a,b\n1,2\n");
    write_file(dir, "~$alpha.xlsx", "lock");
    write_file(dir, "readme.txt", "notes");
}

void write_csv_folder(const QString& dir, int count) {
    // The index is zero-padded to four digits, so 7 gives f0007.csv and the names sort in number
    // order.
    for (int i = 0; i < count; ++i)
        write_file(dir, QStringLiteral("f%1.csv").arg(i, 4, 10, QLatin1Char('0')), "name,value\nrow,1\n");
}

}  // namespace dodedir::app::testing
