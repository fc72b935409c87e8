#pragma once

#include "engine/graphics/StaticImage.h"

#include <string>
#include <vector>

// Images loaded at start-up and held for the whole run, so later requests for
// the same names come from the texture cache.
class TPreloadList final {
public:
    TPreloadList() = default;
    ~TPreloadList();
    TPreloadList(const TPreloadList&) = delete;
    TPreloadList& operator=(const TPreloadList&) = delete;

    // Releases and deletes an earlier list, then reads a new one (not yet loaded).
    static TPreloadList* Create(const std::string& path);
    static TPreloadList* Get();
    // ReleaseAll and delete (shutdown, before the renderer goes).
    static void Destroy();

    // Appends the "name" of every "item" child of the root.
    void ReadList(const std::string& path);
    void LoadAll();
    void ReleaseAll();

    const std::vector<std::string>& Names() const { return mNames; }
    const std::vector<StaticImage>& Images() const { return mImages; }

private:
    std::vector<std::string> mNames;
    std::vector<StaticImage> mImages;
};
