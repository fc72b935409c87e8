/*
 * Decodes the pictures named in a stored list on SDL helper threads, so that Load can hand back a
 * surface that is already decoded. Start reads the list, makes one slot per distinct full path and
 * starts up to `threads` helpers. Each helper claims the next Waiting slot under the shared mutex,
 * decodes it with the lock released, marks it Ready and wakes any waiters. Load takes a Ready
 * surface, waits for one being decoded, or claims a Waiting slot and decodes it itself, and notes
 * every picture it reads under the assets root in `seen`. End stops and joins the helpers, frees
 * surfaces nobody took and, through Finish, stores `seen` when it differs from the list read.
 */
#include "engine/graphics/PicturePrefetch.h"

#include "engine/core/BufferBin.h"
#include "engine/core/File.h"
#include "engine/core/Logger.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace {

// SafeName refuses longer names, whether they come from the stored list or are noted by Load.
constexpr size_t kMaxNameLength = 512;

// Waiting until a helper or Load claims the slot; Decoding while a helper runs IMG_Load; Ready
// once the result (possibly null) is stored; Taken once Load has claimed it or collected it, after
// which helpers skip it.
enum class TSlotState { Waiting, Decoding, Ready, Taken };

struct TSlot {
    std::string path;
    // The slot owns this surface until Load moves it out; End frees whatever is left.
    SDL_Surface* surface = nullptr;
    TSlotState state = TSlotState::Waiting;
};

// One process-wide state; slots, next and stop are shared with the helpers and are only changed
// under mutex while helpers run.
struct TPrefetchState {
    std::mutex mutex;
    std::condition_variable decoded;
    std::vector<TSlot> slots;
    // Maps a full path to its index in slots; slots is only cleared before helpers start or after
    // they are joined, so indices and slot references stay valid meanwhile.
    std::unordered_map<std::string, size_t> byPath;
    // Shared cursor for all helpers, so each slot is examined by one helper only.
    size_t next = 0;
    bool stop = false;
    bool running = false;
    // SDL's own threads: SDL frees what a thread kept (its error text) when it ends.
    std::vector<SDL_Thread*> helpers;
    // Kept so that End can compare it with seen and skip an unchanged store.
    std::vector<std::string> listed;
    // Root-relative names that Load read successfully, in first-load order, with no duplicates and
    // at most kMaxEntries of them.
    std::vector<std::string> seen;
    int handedOver = 0;
};

TPrefetchState& State() {
    static TPrefetchState state;
    return state;
}

// A name the list may hold: a picture inside the assets root (only the
// formats the game loads, whose decoders start-up has set up), printable.
bool SafeName(const std::string& name) {
    if (!IsAssetName(name) || name.size() > kMaxNameLength) {
        return false;
    }
    for (const char c : name) {
        // Control characters and backslashes disqualify the name.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            return false;
        }
    }
    // The extension test is exact and case-sensitive: "a.PNG" or a name without a dot is refused.
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// Holds the mutex except around IMG_Load, so Load and other helpers can claim slots during the
// slow decode. A failed decode still reaches Ready with a null surface, which lets a waiting Load
// wake and fall back to its own IMG_Load.
int Decode(void* data) {
    auto* state = static_cast<TPrefetchState*>(data);
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->stop && state->next < state->slots.size()) {
        TSlot& slot = state->slots[state->next++];
        if (slot.state != TSlotState::Waiting) {
            continue;
        }
        slot.state = TSlotState::Decoding;
        // The path is copied so that the unlocked decode reads no shared field.
        const std::string path = slot.path;
        lock.unlock();
        SDL_Surface* surface = IMG_Load(path.c_str());
        lock.lock();
        slot.surface = surface;
        slot.state = TSlotState::Ready;
        state->decoded.notify_all();
    }
    return 0;
}

// Writes the count first and then the names: the layout ReadList reads back, with the same
// Save/Load arguments.
bool StoreList(const std::vector<std::string>& names) {
    TBufferBin buffer;
    buffer.WriteInt(static_cast<int32_t>(names.size()));
    for (const std::string& name : names) {
        buffer.WriteString(name);
    }
    return buffer.Save(TPicturePrefetch::kListPath, true, 0);
}

} // namespace

// A missing file gives an empty list without logging; a file that fails to load logs once and also
// gives an empty list.
std::vector<std::string> TPicturePrefetch::ReadList() {
    std::vector<std::string> names;
    if (!FileExists(kListPath)) {
        return names;
    }
    TBufferBin buffer;
    if (!buffer.Load(kListPath, true, 0) || buffer.GetError() != 0) {
        LogLine("start pictures list %s is damaged: nothing is prefetched",
                ResolvePath(kListPath).c_str());
        return names;
    }
    const int32_t count = buffer.ReadInt();
    // Stops at the stored count, at the end of the buffer or at kMaxEntries kept names, whichever
    // comes first; a negative count reads nothing. Names refused by SafeName are dropped, so a
    // count of 5 with 2 bad names yields 3.
    for (int32_t i = 0; i < count && !buffer.IsAtEnd() && names.size() < kMaxEntries; ++i) {
        std::string name = buffer.ReadString();
        if (SafeName(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// Resets every per-run field before any helper exists, so no lock is taken here.
void TPicturePrefetch::Start(int threads) {
    TPrefetchState& state = State();
    if (state.running) {
        return;
    }
    state.running = true;
    state.stop = false;
    state.next = 0;
    state.handedOver = 0;
    state.seen.clear();
    state.listed = ReadList();
    state.slots.clear();
    state.byPath.clear();
    for (const std::string& name : state.listed) {
        const std::string path = GetAssetsRoot() + name;
        // Duplicate names collapse into the first slot; slot order follows the list, which is the
        // order the helpers decode in.
        if (state.byPath.emplace(path, state.slots.size()).second) {
            state.slots.push_back(TSlot{path});
        }
    }
    // Never more helpers than slots; a `threads` of 0 or less starts none, yet running is set, so
    // Load still records seen and decodes everything itself.
    const int helpers = std::min(threads, static_cast<int>(state.slots.size()));
    for (int i = 0; i < helpers; ++i) {
        // A thread that fails to start is just left out; the remaining helpers share its slots.
        if (SDL_Thread* helper = SDL_CreateThread(Decode, "prefetch", &state)) {
            state.helpers.push_back(helper);
        }
    }
}

// Before Start or after End this is a plain IMG_Load with nothing recorded.
SDL_Surface* TPicturePrefetch::Load(const std::string& path) {
    TPrefetchState& state = State();
    if (!state.running) {
        return IMG_Load(path.c_str());
    }
    SDL_Surface* surface = nullptr;
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        const auto it = state.byPath.find(path);
        if (it != state.byPath.end()) {
            TSlot& slot = state.slots[it->second];
            if (slot.state == TSlotState::Waiting) {
                slot.state = TSlotState::Taken; // no helper has reached it: read here
            } else if (slot.state != TSlotState::Taken) {
                // Decoding or Ready: waits for the helper's result, then takes ownership of the
                // surface, so End will not free it.
                state.decoded.wait(lock, [&slot]() { return slot.state == TSlotState::Ready; });
                surface = slot.surface;
                slot.surface = nullptr;
                slot.state = TSlotState::Taken;
                // Only non-null hand-overs are counted.
                state.handedOver += surface ? 1 : 0;
            }
        }
    }
    if (!surface) {
        surface = IMG_Load(path.c_str());
    }
    const std::string& root = GetAssetsRoot();
    // Only successful loads under the assets root are recorded, by their root-relative name: with
    // root "assets/", the path "assets/ui/a.png" records "ui/a.png".
    if (surface && path.size() > root.size() && path.compare(0, root.size(), root) == 0) {
        std::string name = path.substr(root.size());
        if (state.seen.size() < kMaxEntries && SafeName(name) &&
            std::find(state.seen.begin(), state.seen.end(), name) == state.seen.end()) {
            state.seen.push_back(std::move(name));
        }
    }
    return surface;
}

bool TPicturePrefetch::Finish() {
    return End(true);
}

void TPicturePrefetch::Abandon() {
    End(false);
}

// When not running there is nothing to join or store, and the result reads as stored.
bool TPicturePrefetch::End(bool storeList) {
    TPrefetchState& state = State();
    if (!state.running) {
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // stop is set under the lock, so a helper sees it at its next loop check; a helper in the
        // middle of a decode finishes that picture first.
        state.stop = true;
    }
    for (SDL_Thread* helper : state.helpers) {
        SDL_WaitThread(helper, nullptr);
    }
    state.helpers.clear();
    for (TSlot& slot : state.slots) {
        // Slots never handed over still own their surfaces; null ones are no-ops for
        // SDL_FreeSurface.
        SDL_FreeSurface(slot.surface);
    }
    state.slots.clear();
    state.byPath.clear();
    bool stored = true;
    // The list is stored only when its content or order changed; an unchanged run leaves the file
    // untouched.
    if (storeList && state.seen != state.listed) {
        stored = StoreList(state.seen);
    }
    state.seen.clear();
    state.listed.clear();
    state.running = false;
    return stored;
}

// Waits on the same condition the helpers notify after each decode, and returns at once when no
// helper started. Slots that Load marked Taken count as done.
void TPicturePrefetch::WaitForHelpers() {
    TPrefetchState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (state.helpers.empty()) {
        return;
    }
    state.decoded.wait(lock, [&state]() {
        for (const TSlot& slot : state.slots) {
            if (slot.state == TSlotState::Waiting || slot.state == TSlotState::Decoding) {
                return false;
            }
        }
        return true;
    });
}

bool TPicturePrefetch::Running() {
    return State().running;
}

int TPicturePrefetch::HandedOver() {
    return State().handedOver;
}
