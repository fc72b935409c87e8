/*
 * Forwards stage playlist requests to one installed sink held in a file-level pointer. Calls with
 * an empty name, or made while no sink is installed, are dropped.
 */
#include "game/mosaic/StageSoundLists.h"

namespace {
TStageSoundListSink* gSink = nullptr;
}

void SetStageSoundListSink(TStageSoundListSink* sink) {
    gSink = sink;
}

void AddStageSoundList(const std::string& name, TiXmlElement* stageElement) {
    if (gSink && !name.empty()) {
        gSink->AddSoundList(name, stageElement);
    }
}

void ReleaseStageSoundList(const std::string& name) {
    if (gSink && !name.empty()) {
        gSink->ReleaseSoundList(name);
    }
}
