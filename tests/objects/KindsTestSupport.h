#pragma once

#include "engine/scene/Object.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kindstest {

// A kind loaded from one inline element.
template <typename Kind>
std::unique_ptr<Kind> LoadKind(const std::string& xml, const std::string& folder = "") {
    auto object = std::make_unique<Kind>();
    scenetest::LoadObject(*object, xml, folder);
    return object;
}

// Appends a child and hands back a pointer to it.
template <typename Kind> Kind* Adopt(TObject& parent, std::unique_ptr<Kind> child) {
    Kind* raw = child.get();
    EXPECT_TRUE(parent.AddChild(std::move(child)));
    return raw;
}

// Appends a bounds-only box child.
inline TObject* AddBox(TObject& parent, const std::string& id, float x, float y, float w, float h) {
    return Adopt(parent, scenetest::MakeBox(id, x, y, w, h));
}

// The ids of the children in list order, "a,b,c".
inline std::string ChildIds(const TObject& parent) {
    std::string ids;
    for (const auto& child : parent.mChildren) {
        if (!ids.empty()) {
            ids += ",";
        }
        ids += child ? child->mName : "-";
    }
    return ids;
}

} // namespace kindstest
