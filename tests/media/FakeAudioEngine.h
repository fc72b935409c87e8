#pragma once

#include "engine/media/AudioEngine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvtest {

// An audio engine that plays nothing: streams and sources are table rows the
// test inspects and ends by hand (EndSource), so playlist and entry logic run
// deterministically. Every opened path gets a stream; paths in mMissing fail.
class FakeAudioEngine final : public IAudioEngine {
public:
    struct Source {
        uint32_t stream = 0;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float gain = 0.0f;
        int plays = 0;
    };

    uint32_t OpenStream(const std::string& path) override {
        if (mMissing.count(path)) {
            return 0;
        }
        uint32_t id = ++mNextId;
        mStreams[id] = path;
        return id;
    }
    // The source of a stream is 1000 + its id, for the stream's whole life.
    uint32_t Play(uint32_t streamId, bool loop, float gain) override {
        if (!mStreams.count(streamId)) {
            return 0;
        }
        Source& source = mSources[1000 + streamId];
        source.stream = streamId;
        source.playing = true;
        source.paused = false;
        source.loop = loop;
        source.gain = gain;
        ++source.plays;
        mPlayLog.push_back(mStreams[streamId]);
        return 1000 + streamId;
    }
    void UpdateStreams() override { ++mUpdates; }
    void Stop(uint32_t source) override {
        if (Source* s = Find(source)) {
            s->playing = false;
            s->paused = false;
        }
    }
    void Pause(uint32_t source, bool pause) override {
        Source* s = Find(source);
        if (!s) {
            return;
        }
        if (pause && s->playing) {
            s->playing = false;
            s->paused = true;
        } else if (!pause && s->paused) {
            s->playing = true;
            s->paused = false;
        }
    }
    bool IsPlaying(uint32_t source) override {
        Source* s = Find(source);
        return s && s->playing;
    }
    bool IsPaused(uint32_t source) override {
        Source* s = Find(source);
        return s && s->paused;
    }
    void SetGain(uint32_t source, float gain) override {
        if (Source* s = Find(source)) {
            s->gain = gain;
        }
    }
    void Unload(uint32_t streamId) override {
        mStreams.erase(streamId);
        mSources.erase(1000 + streamId);
        ++mUnloads;
    }

    // The play ended by itself.
    void EndSource(uint32_t source) {
        if (Source* s = Find(source)) {
            s->playing = false;
        }
    }
    Source* Find(uint32_t source) {
        auto it = mSources.find(source);
        return it == mSources.end() ? nullptr : &it->second;
    }
    // The source of the stream opened for that path (0 when none plays).
    uint32_t SourceOf(const std::string& path) {
        for (auto& [id, s] : mSources) {
            if (mStreams.count(s.stream) && mStreams[s.stream] == path) {
                return id;
            }
        }
        return 0;
    }

    std::set<std::string> mMissing;
    std::map<uint32_t, std::string> mStreams;
    std::map<uint32_t, Source> mSources;
    std::vector<std::string> mPlayLog;
    uint32_t mNextId = 0;
    int mUpdates = 0;
    int mUnloads = 0;
};

// Installs a fake as the audio engine while it lives.
class ScopedFakeEngine final {
public:
    ScopedFakeEngine() { SetAudioEngine(&mEngine); }
    ~ScopedFakeEngine() { SetAudioEngine(nullptr); }
    ScopedFakeEngine(const ScopedFakeEngine&) = delete;
    ScopedFakeEngine& operator=(const ScopedFakeEngine&) = delete;
    FakeAudioEngine* operator->() { return &mEngine; }
    FakeAudioEngine& Get() { return mEngine; }

private:
    FakeAudioEngine mEngine;
};

} // namespace korvtest
