/*
 * Splits an attribute at each comma and appends one clamped int per piece, in order.
 */
#include "engine/objects/IntList.h"

#include "engine/core/XmlReader.h"

#include <climits>
#include <cstdlib>
#include <string>

void AppendIntList(const TiXmlElement* element, const char* name, std::vector<int>& out) {
    const std::string text = GetStringAttribute(element, name, "");
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(',', start);
        // A length of npos takes the rest of the text. Example: "3,,-7" appends 3, 0 and -7, and a
        // trailing comma appends a final 0.
        const std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        long long value = std::strtoll(piece.c_str(), nullptr, 10);
        // strtoll saturates at the long long range; the result is then clamped to int.
        value = value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : value);
        out.push_back(static_cast<int>(value));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}
