#pragma once

#include "engine/core/StringUtils.h"
#include "engine/graphics/ImageFont.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <memory>
#include <string>

namespace korvtest {

// Writes a font descriptor (UTF-8 text, stored as UTF-16 so any letter fits)
// into the fixture assets and builds a font from it.
inline std::unique_ptr<ImageFont> MakeFont(const FixtureAssets& assets,
                                           const std::string& descriptor,
                                           const std::string& name = "fonts/test.txt") {
    std::string bytes("\xFF\xFE", 2);
    for (wchar_t c : Utf8ToWString(descriptor)) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    assets.Write(name, bytes);
    return std::make_unique<ImageFont>(name);
}

} // namespace korvtest
