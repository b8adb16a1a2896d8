/*
 * Builds, as strings, every XML part of a one-sheet workbook package except the sheet rows and the
 * shared-string items. fixed_parts() returns seven named parts, while sheet_head()/sheet_tail()
 * and strings_head()/strings_tail() wrap the rows and <si> items a caller streams between them.
 * The parts refer to one another by path and relationship id. The root relationships point at
 * xl/workbook.xml, whose sheet r:id rId1 resolves through xl/_rels/workbook.xml.rels to
 * worksheets/sheet1.xml, and the style indices select cellXfs entries in styles(). A name or id
 * changed in one part must change everywhere it appears.
 */
#include "write/table_xlsx_parts.h"

#include <ctime>

#include "write/xml_escape.h"

namespace dodedir::io::table_xlsx {
namespace {

// Every part starts with this declaration, newline included.
constexpr std::string_view DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view DOC_REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view PKG_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships";

// The Override paths must match the names in fixed_parts() plus SHEET_PART and STRINGS_PART, with
// a leading slash; the .rels parts take their type from the Default entry.
std::string content_types() {
    std::string s(DECL);
    s += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "</Types>";
    return s;
}

// Targets are relative to the package root; rId1, rId2 and rId3 only need to be distinct within
// this part.
std::string root_rels() {
    std::string s(DECL);
    s += "<Relationships xmlns=\"";
    s += PKG_REL_NS;
    s += "\"><Relationship Id=\"rId1\" Type=\"";
    s += DOC_REL_NS;
    s += "/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
         "core-properties\" Target=\"docProps/core.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"";
    s += DOC_REL_NS;
    s += "/extended-properties\" Target=\"docProps/app.xml\"/></Relationships>";
    return s;
}

// The HeadingPairs count of 1 worksheet must agree with the single title in TitlesOfParts.
std::string app_properties(const std::string& sheet_name) {
    std::string s(DECL);
    s += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
         "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
         "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
         "</vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
         "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>";
    append_xml_escaped(s, sheet_name);
    s += "</vt:lpstr></vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
         "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion>"
         "</Properties>";
    return s;
}

// created goes in unescaped and serves as both the created and modified time, so it must already
// be a W3CDTF stamp such as utc_timestamp() returns.
std::string core_properties(const std::string& created) {
    std::string s(DECL);
    s += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>"
         "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + created + "</dcterms:created>"
         "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + created + "</dcterms:modified></cp:coreProperties>";
    return s;
}

std::string workbook(const std::string& sheet_name) {
    std::string s(DECL);
    s += "<workbook xmlns=\"";
    s += MAIN_NS;
    s += "\" xmlns:r=\"";
    s += DOC_REL_NS;
    // fullCalcOnLoad asks the reading application to recalculate formulas when it opens the file.
    s += "\"><fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
         "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
         "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets><sheet name=\"";
    // Here the name sits inside a double-quoted attribute, unlike the element text in
    // app_properties().
    append_xml_escaped(s, sheet_name, true);
    // This rId1 is resolved in workbook_rels(), not in root_rels(), which uses the same id for
    // another target.
    s += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    return s;
}

std::string workbook_rels() {
    std::string s(DECL);
    s += "<Relationships xmlns=\"";
    s += PKG_REL_NS;
    s += "\"><Relationship Id=\"rId1\" Type=\"";
    s += DOC_REL_NS;
    // Targets are relative to xl/, so worksheets/sheet1.xml is the package's SHEET_PART.
    s += "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"";
    s += DOC_REL_NS;
    s += "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"";
    s += DOC_REL_NS;
    s += "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    return s;
}

// Fonts name no theme colour or scheme: the package has no theme part.
std::string styles() {
    std::string s(DECL);
    s += "<styleSheet xmlns=\"";
    s += MAIN_NS;
    // numFmtIds 164 and 165 are defined here and used by cellXfs entries 2 and 3. The cellXfs
    // order (0 default, 1 header, 2 date-time, 3 date) is what STYLE_HEADER, STYLE_DATETIME and
    // STYLE_DATE index, so no entry may be inserted before them. Each count attribute equals the
    // number of child elements that follow it.
    s += "\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
         "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
         "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/></right>"
         "<top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom>"
         "<diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyBorder=\"1\" "
         "applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"top\"/></xf>"
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
         "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
         "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    return s;
}

}  // namespace

// The parts come back in the order listed; sheet_name appears in two of them and created only in
// docProps/core.xml.
std::vector<std::pair<std::string, std::string>> fixed_parts(const std::string& sheet_name, const std::string& created) {
    return {
        {"[Content_Types].xml", content_types()},
        {"_rels/.rels", root_rels()},
        {"docProps/app.xml", app_properties(sheet_name)},
        {"docProps/core.xml", core_properties(created)},
        {"xl/workbook.xml", workbook(sheet_name)},
        {"xl/_rels/workbook.xml.rels", workbook_rels()},
        {"xl/styles.xml", styles()},
    };
}

// dimension goes in unescaped, for example "A1:C10"; the result ends inside an open <sheetData>,
// which sheet_tail() closes.
std::string sheet_head(const std::string& dimension) {
    std::string s(DECL);
    s += "<worksheet xmlns=\"";
    s += MAIN_NS;
    s += "\" xmlns:r=\"";
    s += DOC_REL_NS;
    s += "\"><dimension ref=\"" + dimension +
         "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
         "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
    return s;
}

std::string_view sheet_tail() {
    return "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/></worksheet>";
}

// count is the number of cell references and uniqueCount the number of distinct texts. Cells
// holding "a", "b", "a" give count 3 and uniqueCount 2, the values SharedStrings::references() and
// items().size() report.
std::string strings_head(std::size_t references, std::size_t unique) {
    std::string s(DECL);
    s += "<sst xmlns=\"";
    s += MAIN_NS;
    s += "\" count=\"" + std::to_string(references) + "\" uniqueCount=\"" + std::to_string(unique) + "\">";
    return s;
}

std::string_view strings_tail() { return "</sst>"; }

// gmtime_r converts to UTC without gmtime's shared buffer; the result has 20 characters, well
// within buf.
std::string utc_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &t);
    return buf;
}

}  // namespace dodedir::io::table_xlsx
