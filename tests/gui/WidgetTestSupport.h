#pragma once

#include "engine/gui/UIInfoHolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace korvtest {

// A holder filled from layout text, as a layout file would fill it.
inline std::unique_ptr<TUIInfoHolder> ParseLayout(const char* xml) {
    auto holder = std::make_unique<TUIInfoHolder>();
    TiXmlDocument doc;
    doc.Parse(xml);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    holder->Load(doc.RootElement());
    return holder;
}

} // namespace korvtest
