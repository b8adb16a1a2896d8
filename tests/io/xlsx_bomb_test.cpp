// A real zip bomb: a worksheet that inflates past the per-entry ratio cap.
#include <gtest/gtest.h>

#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "xlsx_builder.h"

namespace dodedir::io {
namespace {

TEST(XlsxZipBomb, WorksheetInflatingBeyondTheRatioCapIsRefused) {
    test::XlsxPackage pkg;
    test::SheetPart s{"Bomb", R"(<row r="1"><c r="A1"><v>1</v></c></row>)"};
    // 150 MB of blanks compress about 1000:1 and are valid XML white space.
    s.after_data = std::string(150u << 20, ' ');
    pkg.sheets = {s};
    std::string path = test::write_xlsx(test::temp_path("bomb.xlsx"), pkg);
    try {
        read_workbook(path);
        ADD_FAILURE() << "the bomb was inflated";
    } catch (const ReadError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(e.detail().find("zip bomb"), std::string::npos) << e.detail();
    }
}

}  // namespace
}  // namespace dodedir::io
