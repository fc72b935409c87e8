#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

// Start-up spends most of its time decoding pictures, one after another,
// while the data files that name them are read. The prefetch decodes the
// pictures the previous start-up loaded on helper threads from the moment
// SDL is up; the loaders then find them decoded (or wait for the one under
// way) instead of decoding them themselves. Textures are still made on the
// main thread, in the loaders' own order, so what start-up builds is the same.
//
// The list lives in the user folder with a checksum; a missing or damaged
// list prefetches nothing. It names PNG and JPEG pictures under the assets
// root only.
class TPicturePrefetch final {
public:
    // The list's logical path.
    static constexpr const char* kListPath = "user:startpictures.dat";
    static constexpr size_t kMaxEntries = 1024;

    // Reads the list and starts decoding on up to `threads` helpers (0: none,
    // the list is only recorded against). Nothing when already started.
    static void Start(int threads);
    // The picture at a full path as the loaders build it (assets root and
    // name): the decoded one when listed (waiting for it if it is under way),
    // else decoded here. Null when it cannot be read (SDL's error is set).
    // While start-up runs, each picture read is noted for the next list.
    static SDL_Surface* Load(const std::string& path);
    // Start-up is over: joins the helpers, frees what nobody asked for and
    // stores the pictures read since Start when they differ from the list.
    // False when the list had to be stored and could not be.
    static bool Finish();
    // A start-up given up: the helpers end as in Finish, the list stays as it
    // was (what little was read says nothing of the next start-up).
    static void Abandon();
    static bool Running();

    // The list as read (names relative to the assets root), for tests.
    static std::vector<std::string> ReadList();
    // Blocks until the helpers have decoded every listed picture (tests).
    static void WaitForHelpers();
    // How many pictures the last prefetch handed over decoded (tests).
    static int HandedOver();

private:
    static bool End(bool storeList);
};
