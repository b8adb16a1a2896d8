// The .xlsx/.xlsm readers: every worksheet's values, one worksheet with its
// formats, and the first worksheet as texts.
#include <memory>

#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "dodedir/io/xlsx_styled.h"
#include "xlsx/package.h"
#include "xlsx/sheet_parser.h"
#include "xlsx/styles.h"

namespace dodedir::io {
namespace {

// What every sheet of one workbook shares: the package, its strings and formats.
struct OpenWorkbook {
    // Members initialize in declaration order, so zip is open before info reads it; shared strings
    // and styles are read in the body once the pool exists.
    explicit OpenWorkbook(const std::string& path)
        : zip(path), info(xlsx::read_package_info(zip)), pool(std::make_shared<StringPool>()) {
        shared = xlsx::read_shared_strings(zip, info.shared_strings_part, *pool);
        styles = xlsx::read_styles(zip, info.styles_part);
    }

    // The context points into this object (shared, styles.number_class, pool), so the OpenWorkbook
    // must outlive every read_sheet call using it.
    xlsx::SheetContext context(const xlsx::SheetEntry& sheet, bool errors_as_text, bool styled) {
        xlsx::SheetContext ctx;
        ctx.shared_strings = &shared;
        ctx.number_class = &styles.number_class;
        ctx.date1904 = info.date1904;
        ctx.errors_as_text = errors_as_text;
        ctx.styled = styled;
        ctx.pool = pool.get();
        ctx.file = zip.path();
        ctx.sheet = sheet.name;
        return ctx;
    }

    // An empty name picks the first worksheet; an unknown name or a workbook without worksheets
    // raises ReadError.
    const xlsx::SheetEntry& find(const std::string& name) const {
        if (info.sheets.empty()) throw ReadError(zip.path(), "the workbook has no worksheet");
        if (name.empty()) return info.sheets.front();
        for (const auto& s : info.sheets)
            if (s.name == name) return s;
        throw ReadError(zip.path(), "the workbook has no sheet named '" + name + "'");
    }

    xlsx::ZipArchive zip;
    xlsx::PackageInfo info;
    std::shared_ptr<StringPool> pool;
    std::vector<std::string_view> shared;
    xlsx::WorkbookStyles styles;
};

}  // namespace

std::vector<SheetValues> read_xlsx(const std::string& path, const ReadOptions& options) {
    OpenWorkbook wb(path);
    std::vector<SheetValues> out;
    out.reserve(wb.info.sheets.size());
    for (const auto& sheet : wb.info.sheets) {
        xlsx::SheetGrid grid = xlsx::read_sheet(wb.zip, sheet.part, wb.context(sheet, options.errors_as_text, false));
        // Text cells hold views into the pool, so each frame is given a share of it that outlives
        // wb.
        grid.frame.keep_pool(wb.pool);
        out.push_back({sheet.name, std::move(grid.frame)});
    }
    return out;
}

// Reads only the package info, without shared strings or styles.
std::vector<std::string> read_xlsx_sheet_names(const std::string& path) {
    xlsx::ZipArchive zip(path);
    std::vector<std::string> names;
    for (const auto& s : xlsx::read_package_info(zip).sheets) names.push_back(s.name);
    return names;
}

StyledSheet read_xlsx_sheet_styled(const std::string& path, const std::string& sheet_name) {
    OpenWorkbook wb(path);
    const xlsx::SheetEntry& sheet = wb.find(sheet_name);
    // Errors are kept as text and styles tracked; the cell styles are moved out of wb, which is
    // not used again.
    xlsx::SheetGrid grid = xlsx::read_sheet(wb.zip, sheet.part, wb.context(sheet, true, true));
    StyledSheet out;
    out.name = sheet.name;
    out.values = std::move(grid.frame);
    out.values.keep_pool(wb.pool);
    out.style_index = std::move(grid.style_index);
    out.styles = std::move(wb.styles.cell_styles);
    out.merges = std::move(grid.merges);
    out.dimension = std::move(grid.dimension);
    out.used_rows = grid.used_rows;
    out.used_cols = grid.used_cols;
    return out;
}

Frame read_first_sheet_as_text(const std::string& path) {
    OpenWorkbook wb(path);
    const xlsx::SheetEntry& sheet = wb.find({});
    xlsx::SheetGrid grid = xlsx::read_sheet(wb.zip, sheet.part, wb.context(sheet, true, false));
    Frame& f = grid.frame;
    f.keep_pool(wb.pool);
    // Every non-text cell is replaced by its to_text form, so the returned frame holds only text.
    for (std::size_t r = 0; r < f.rows(); ++r)
        for (std::size_t c = 0; c < f.cols(); ++c)
            if (!f.at(r, c).is_text()) f.set_text(r, c, to_text(f.at(r, c)));
    return std::move(f);
}

}  // namespace dodedir::io
