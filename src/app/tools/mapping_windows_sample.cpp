/*
 * Builds the mapping tool, its peg dialog and the CSV preview in fixed states for screenshots.
 * Both mapping windows start from one sample tool: three small tables are rendered and the result
 * goes to a MappingTool. Each window then drives that tool through selections and pegs as a user
 * would. The CSV preview reads a sample file written to the temporary folder, and after each
 * change the code waits until the preview is idle and enabled again.
 */
#include "mapping_windows_sample.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QStandardPaths>

#include "components/mapping_tool/mapping_tool.h"
#include "components/mapping_tool/peg_page.h"
#include "dodedir/vertical/header_catalogue.h"
#include "dodedir/vertical/render.h"
#include "views/csv_preview/csv_preview.h"
#include "views/csv_preview/csv_separators.h"

namespace dodedir::app::tools {

namespace {

// Three sources: a Sales sheet that repeats its header row partway down, a second Sales sheet with
// more and differently named headers, and a CSV table named north. All three are rendered on the
// key Date, and the tool gets the origin frame, the mask and a toggle made from that mask.
MappingTool* sample_tool() {
    auto data = std::make_shared<vertical::DatasetAll>();
    data->push_back({"east/january.xlsx",
                     {{"Sales", text_grid({{"Date", "Item", "Qty", "Price"}, {"2024-01-02", "Pen", "3", "1.5"},
                                          {"Date", "Item", "Qty", "Price"}, {"2024-01-09", "Ink", "1", "4.0"}})}}});
    data->push_back({"west/january.xlsx",
                     {{"Sales", text_grid({{"Date", "Product", "Quantity", "Unit Price", "Note"},
                                          {"2024-01-03", "Pen", "5", "1.5", "paid"}})}}});
    data->push_back({"north.csv", {{"north", text_grid({{"Date", "Item", "Amount"}, {"2024-01-05", "Pad", "2"}})}}});
    vertical::RenderRequest request;
    for (const auto& f : *data) request.files.push_back(f.file);
    request.sheets = {"Sales", "north"};
    request.key = "Date";
    request.hand_back_trimmed = false;
    const vertical::RenderResult render = vertical::render_tables(request, *data);
    auto* tool = new MappingTool;
    tool->set_data(data, std::make_shared<const Frame>(render.df_origin), render.df_mask,
                   vertical::make_mask_toggle(render.df_mask), QStringLiteral("Date"), 0, 0,
                   static_cast<int>(render.total_level));
    tool->set_warning_handler({});
    return tool;
}

}  // namespace

QWidget* make_mapping_tool_window() {
    MappingTool* tool = sample_tool();
    // Pegs three selected cells into Quantity and closes the peg page if one is open. It then ends
    // on a single selected cell, which is the state the screenshot shows.
    tool->select_left({{0, 2}, {2, 2}, {3, 2}});
    tool->open_peg();
    tool->apply_peg(QStringLiteral("Quantity"));
    if (tool->peg_page()) tool->peg_page()->close();
    tool->select_left({{2, 1}});
    tool->resize(1100, 560);
    return tool;
}

QWidget* make_peg_page() {
    MappingTool* tool = sample_tool();
    tool->select_left({{0, 2}, {2, 2}});
    // Pegging the first two cells into Quantity before the dialog opens on the third is what makes
    // the dialog offer that name.
    tool->apply_peg(QStringLiteral("Quantity"));
    tool->select_left({{3, 2}});
    tool->open_peg();
    PegPage* page = tool->peg_page();
    // The page is lifted out of the tool into a window of its own, keeping its flags. It is also
    // kept alive when closed, so it outlives the tool deleted below and only its caller decides
    // when it goes.
    page->setParent(nullptr, page->windowFlags());
    page->setAttribute(Qt::WA_DeleteOnClose, false);
    tool->deleteLater();
    return page;
}

QWidget* make_csv_preview() {
    const QString dir = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath("csv_preview_sample");
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath("orders.csv");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("Date;Item;Qty;Price\n2024-01-02;Pen;3;1.5\n2024-01-03;Ink;1;4.0\n\n2024-01-05;Pad;12;2.25\n");
    file.close();
    CsvEncodeMap records;
    for (const QString& name : {QStringLiteral("orders.csv"), QStringLiteral("archive/2023.csv")}) {
        CsvEncodeRecord r;
        r.encoding = QStringLiteral("utf_8_sig");
        // Each record starts on the comma, as after loading. The switch to the semicolon below
        // makes the preview read the file again under its real separator.
        r.delimiter = comma_key();
        r.file_good = true;
        r.full_path = name == QLatin1String("orders.csv") ? path : QDir(dir).filePath(name);
        records.insert(name, r);
    }
    auto* preview = new CSVPreview;
    preview->set_data(records);
    // Pumps events while the preview reports it is reading or is disabled, and gives up after five
    // seconds so one stuck read cannot hold up the run.
    const auto wait = [preview] {
        QElapsedTimer t;
        t.start();
        while ((preview->is_reading() || !preview->isEnabled()) && t.elapsed() < 5000) QApplication::processEvents();
    };
    preview->file_list()->findItems(QStringLiteral("orders.csv"), Qt::MatchExactly).first()->setSelected(true);
    wait();
    preview->combobox_delimiter()->setCurrentIndex(preview->combobox_delimiter()->findData(QStringLiteral(";")));
    wait();
    return preview;
}

}  // namespace dodedir::app::tools
