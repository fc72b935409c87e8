#pragma once

// The one installed host of a layer: what the layer needs from the layers
// above it (sounds, music, makers of things only the game knows). app/
// installs each layer's host once at start-up and removes it at shutdown;
// tests install one fake per layer. Without a host the layer talks to one
// whose every call does nothing, so a layer run on its own stays silent.
//
// A host interface derives from THostSlot<itself> and gives every virtual a
// do-nothing body.
template <typename THost> class THostSlot {
public:
    // The installed host, or the do-nothing one.
    static THost& Get() { return sInstalled ? *sInstalled : None(); }
    // Not owned; null puts the do-nothing host back. The owner removes its
    // host before it goes away.
    static void Install(THost* host) { sInstalled = host; }
    // The installed host, or null.
    static THost* Installed() { return sInstalled; }

private:
    static THost& None() {
        static THost none;
        return none;
    }

    static inline THost* sInstalled = nullptr;
};
