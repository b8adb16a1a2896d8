#pragma once
// Reading a written workbook back with an independent reader (openpyxl).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"

namespace dodedir::hmerge::testing {

// The lines of dump_workbook.py for the workbook: "sheet NAME freeze=B6",
// "col B 2 5 15", "B6 f \"=SUM(...)\" cached=120 fill=FF...".
inline std::vector<std::string> read_back(const std::string& workbook) {
    const std::string out = workbook + ".dump";
    const std::string cmd = std::string("/usr/bin/python3 ") + DUMP_WORKBOOK_PY + " '" + workbook + "' > '" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::istringstream in(dodedir::testing::slurp(out));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of one sheet (without its "sheet" line).
inline std::vector<std::string> sheet_lines(const std::vector<std::string>& dump, const std::string& sheet) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : dump) {
        if (line.rfind("sheet ", 0) == 0) {
            inside = line.rfind("sheet " + sheet + " freeze=", 0) == 0;
            if (inside) out.push_back(line);
            continue;
        }
        if (inside) out.push_back(line);
    }
    return out;
}

inline std::vector<std::string> sheet_names(const std::vector<std::string>& dump) {
    std::vector<std::string> out;
    for (const std::string& line : dump)
        if (line.rfind("sheet ", 0) == 0) out.push_back(line.substr(6, line.find(" freeze=") - 6));
    return out;
}

}  // namespace dodedir::hmerge::testing
