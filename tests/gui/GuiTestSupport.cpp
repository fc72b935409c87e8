/*
 * Keeps, in their order, the log lines that contain the fragment anywhere, not only at the start.
 */
#include "tests/gui/GuiTestSupport.h"

namespace korvtest {

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& fragment) {
    std::vector<std::string> out;
    for (const std::string& line : log) {
        if (line.find(fragment) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace korvtest
