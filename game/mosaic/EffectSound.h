#pragma once

#include <functional>
#include <string>

// The board effects play their sounds only through these two calls, so tests
// can listen without opening the audio device. Without hooks they reach the
// program's sound manager.
using TEffectSoundPlay = std::function<void(const std::string& soundId)>;
using TEffectSoundQuery = std::function<bool(const std::string& soundId)>;

// Replaces both hooks; empty functions put the sound manager back.
void SetEffectSoundHooks(TEffectSoundPlay play, TEffectSoundQuery isPlaying);
// An empty id plays nothing.
void EffectPlaySound(const std::string& soundId);
bool EffectIsSoundPlaying(const std::string& soundId);
