#pragma once

#include "engine/core/BaseBuffer.h"
#include "engine/objects/BallShooterObject.h"
#include "engine/objects/SliderObject.h"
#include "engine/scene/Object.h"
#include "tests/scene/SceneTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace motiontest {

// The bytes a kind saves after the plain object record.
inline std::vector<uint8_t> OwnStateBytes(TObject& object) {
    TBaseBuffer whole;
    object.SaveState(whole);
    TBaseBuffer base;
    object.TObject::SaveState(base);
    const std::vector<uint8_t>& bytes = whole.Bytes();
    if (bytes.size() < base.ByteCount()) {
        return {};
    }
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(base.ByteCount()),
                                bytes.end());
}

// Little-endian helpers for golden records.
inline void PutInt(std::vector<uint8_t>& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>((bits >> shift) & 0xFFu));
    }
}

// How many listener lines start with the prefix; the list is emptied.
inline int CountCalls(std::vector<std::string>& calls, const std::string& prefix) {
    int count = 0;
    for (const std::string& call : calls) {
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    calls.clear();
    return count;
}

// Makes the launcher ready, pulls its handle to the value and lets go.
inline void PullAndRelease(TBallShooterObject& shooter, TSpringedObject& handle, float value) {
    shooter.OnEffectorSignal(0);
    handle.mSpring.SetValue(value);
    handle.SetValue(value);
    shooter.Update(0.01f);
    TObjectMouseEvent release = scenetest::EventAt(0, 0);
    shooter.OnMouseUp(&release);
}

} // namespace motiontest
