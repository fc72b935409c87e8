#pragma once

#include "engine/core/File.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace mosaictest {

// Points the assets root at a fresh temporary folder for one test, so loaders
// read small inline fixtures by their usual logical names; the demo assets
// root comes back afterwards.
class AssetsFixture : public testing::Test {
protected:
    void SetUp() override { SetAssetsRoot(mDir.Path() + "/assets/"); }
    void TearDown() override { SetAssetsRoot(korvtest::DemoAssetsRoot()); }

    // Writes a file under the fixture's assets folder.
    void Write(const std::string& logicalPath, const std::string& content) {
        mDir.Write("assets/" + logicalPath, content);
    }

    korvtest::TempDir mDir;
};

} // namespace mosaictest
