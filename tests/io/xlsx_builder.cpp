/*
 * Writes zip archives through libzip and assembles the parts of a small .xlsx package from XML
 * strings, so tests can shape both normal and broken workbooks. xlsx_parts turns an XlsxPackage
 * into named parts: content types, a package relationship to xl/workbook.xml, one worksheet part
 * per sheet, optional shared strings and styles with matching workbook relationships, then any
 * extra parts. write_xlsx passes those parts to write_zip. temp_path gives every call its own file
 * under a folder for the current process, so cases that reuse a name do not overwrite each other.
 */
#include "xlsx_builder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace dodedir::test {

std::string temp_path(const std::string& name) {
    // The counter is shared by every call in the process and prefixes each name, so two requests
    // for "src.xlsx" give 0_src.xlsx and then 1_src.xlsx; the folder carries the process id, which
    // keeps separate test processes apart.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::path(testing::TempDir()) / ("dodedir_io_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / (std::to_string(counter++) + "_" + name)).string();
}

std::string write_zip(const std::string& path, const std::vector<ZipPart>& parts) {
    int err = 0;
    // ZIP_TRUNCATE replaces an existing file at the path instead of adding to it.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("cannot create " + path);
    for (const auto& p : parts) {
        // libzip reads the buffer only when zip_close writes the archive, so parts must stay alive
        // until then; with ZIP_FL_OVERWRITE a repeated name replaces the earlier entry.
        zip_source_t* src = zip_source_buffer(z, p.data.data(), p.data.size(), 0);
        if (!src || zip_file_add(z, p.name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            // Discarding drops the archive without writing anything.
            zip_discard(z);
            throw std::runtime_error("cannot add " + p.name);
        }
    }
    if (zip_close(z) != 0) {
        // A failed zip_close leaves the archive open, and zip_discard releases it.
        zip_discard(z);
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

namespace {
const char* NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* RNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
}  // namespace

std::vector<ZipPart> xlsx_parts(const XlsxPackage& pkg) {
    std::vector<ZipPart> parts;
    parts.push_back({"[Content_Types].xml",
                     "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "content-types\"></Types>"});
    parts.push_back({"_rels/.rels", std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                                                 "openxmlformats.org/package/2006/relationships\"><Relationship "
                                                 "Id=\"rId1\" Type=\"") +
                                         REL + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    std::string wb = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + NS + "\" xmlns:r=\"" + RNS + "\">";
    if (pkg.date1904) wb += "<workbookPr date1904=\"1\"/>";
    wb += "<sheets>";
    std::string rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Sheet i gets sheetId i + 1, relationship rIdS{i+1} and part xl/worksheets/sheet{i+1}.xml;
    // the name goes into its attribute unescaped, and full_xml, when set, replaces the whole part
    // including the XML declaration.
    for (std::size_t i = 0; i < pkg.sheets.size(); ++i) {
        const SheetPart& s = pkg.sheets[i];
        std::string id = "rIdS" + std::to_string(i + 1);
        wb += "<sheet name=\"" + s.name + "\" sheetId=\"" + std::to_string(i + 1) + "\"" +
              (s.state.empty() ? "" : " state=\"" + s.state + "\"") + " r:id=\"" + id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + REL + "worksheet\" Target=\"worksheets/sheet" +
                std::to_string(i + 1) + ".xml\"/>";
        std::string xml = s.full_xml.empty() ? std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + NS +
                                                   "\">" + s.before_data + "<sheetData>" + s.rows + "</sheetData>" +
                                                   s.after_data + "</worksheet>"
                                             : s.full_xml;
        parts.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", xml});
    }
    // Extra sheet entries follow the generated ones inside the same sheets element.
    wb += pkg.extra_sheet_entries + "</sheets></workbook>";
    if (!pkg.shared_strings.empty()) {
        std::string sst = std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + NS + "\">";
        for (const auto& si : pkg.shared_strings) sst += "<si>" + si + "</si>";
        sst += "</sst>";
        parts.push_back({"xl/sharedStrings.xml", sst});
        rels += std::string("<Relationship Id=\"rIdSS\" Type=\"") + REL + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    if (!pkg.styles.empty()) {
        parts.push_back({"xl/styles.xml", pkg.styles});
        rels += std::string("<Relationship Id=\"rIdST\" Type=\"") + REL + "styles\" Target=\"styles.xml\"/>";
    }
    rels += pkg.extra_rels + "</Relationships>";
    // The workbook and its relationships are added only here, because both the loop and the
    // optional parts above append to them.
    parts.push_back({"xl/workbook.xml", wb});
    parts.push_back({"xl/_rels/workbook.xml.rels", rels});
    // Extra parts come last; one named like an earlier part replaces it when write_zip adds it
    // with ZIP_FL_OVERWRITE.
    for (const auto& p : pkg.extra_parts) parts.push_back(p);
    return parts;
}

std::string write_xlsx(const std::string& path, const XlsxPackage& pkg) { return write_zip(path, xlsx_parts(pkg)); }

std::string styles_with_formats(const std::vector<int>& xf_format_ids,
                                const std::vector<std::pair<int, std::string>>& custom) {
    std::string s = std::string("<?xml version=\"1.0\"?><styleSheet xmlns=\"") + NS + "\">";
    if (!custom.empty()) {
        s += "<numFmts count=\"" + std::to_string(custom.size()) + "\">";
        for (const auto& [id, code] : custom)
            s += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>";
        s += "</numFmts>";
    }
    s += "<fonts><font><sz val=\"11\"/></font></fonts><fills><fill><patternFill patternType=\"none\"/></fill></fills>"
         "<borders><border/></borders><cellXfs>";
    // Format record i carries xf_format_ids[i], so a cell with s="i" uses that number format; all
    // records share the single font, fill and border.
    for (int id : xf_format_ids) s += "<xf numFmtId=\"" + std::to_string(id) + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
    s += "</cellXfs></styleSheet>";
    return s;
}

}  // namespace dodedir::test
