#pragma once
// Progress on standard error: a bar redrawn in place on a terminal, otherwise
// one plain line per step.
#include <string>

namespace dodedir::cli {

class Progress {
public:
    Progress();
    ~Progress();  // ends the bar's line
    void step(int current, int total, const std::string& item);

private:
    bool terminal_;
    bool drawn_ = false;
};

}  // namespace dodedir::cli
