#include "engine/graphics/Trajectory.h"
#include "fuzz/support/FuzzSupport.h"

// "trajectories.dat": every path read is measured along its spline.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("trajectories.dat", data, size);
    TTrajectoryLibrary library;
    if (library.Load("trajectories.dat")) {
        for (int i = 0; i < library.Count(); ++i) {
            library.At(i)->ComputeLength();
        }
    }
    return 0;
}
