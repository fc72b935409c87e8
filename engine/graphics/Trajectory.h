#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One point of a motion path; 28 bytes in a trajectory file.
struct TTrajectoryPoint {
    int32_t x = 0;
    int32_t y = 0;
    float scale = 1.0f;
    float angle = 0.0f;     // radians, added to the direction of motion
    float angleRate = 1.0f; // multiplies the angle's interpolation toward the next point
    float scaleMul = 1.0f;
    float length = 0.0f; // spline length of the segment to the next point; 0 for the last
};

// A cubic u -> ((d*u + c)*u + b)*u + a on u in [0, 1].
struct CubicSegment {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    float At(float u) const { return ((d * u + c) * u + b) * u + a; }
};

// A float array with checked access: a bad index is logged and answers a zero slot.
class CheckedFloatArray final {
public:
    explicit CheckedFloatArray(int size);
    float& At(int index);
    int Size() const { return static_cast<int>(mValues.size()); }

private:
    std::vector<float> mValues;
    float mSpare = 0.0f;
};

// Logs the array-error banner and then the message.
void ReportArrayError(const char* message);

// The natural cubic spline through x[0..n], one segment per unit of the
// parameter; empty when n < 1.
std::vector<CubicSegment> SolveNaturalSpline(int n, const int32_t* values);

// A named polyline through which movers draw a natural cubic spline.
class TTrajectory final {
public:
    TTrajectory() = default;

    // Moves every point so that the smallest x and y land on (x, y).
    void SetOrigin(int x, int y);
    void ComputeLength();
    // Measures every segment along the spline (500 steps) into its start point.
    void ComputeSegmentLengths();

    std::vector<TTrajectoryPoint> mPoints;
    int32_t mPointCount = 0;
    std::string mName;
    float mLength = 0.0f;
};

// Named trajectories. The program-wide library is read from "trajectories.dat"
// at start-up; effectors keep private ones.
class TTrajectoryLibrary final {
public:
    TTrajectoryLibrary() = default;

    static TTrajectoryLibrary& Global();
    // The first trajectory of the global library with exactly that name, or null.
    static TTrajectory* FindGlobal(const std::string& name);

    // Reads a trajectory file (logical path). A missing, short or damaged file
    // returns false with one log line and leaves the library as it was.
    bool Load(const std::string& path);
    // Parses the bytes of a trajectory file into the list; false when they do not hold one.
    static bool Parse(const std::vector<uint8_t>& bytes,
                      std::vector<std::unique_ptr<TTrajectory>>& out, std::string& error);
    TTrajectory* Find(const std::string& name) const;
    // Takes the trajectory over as the last one.
    TTrajectory* Add(std::unique_ptr<TTrajectory> trajectory);
    void Clear();
    // A closed five-point loop from (x1, y1) to (x2, y2) and back on the other side.
    TTrajectory* AddArc5(int x1, int y1, int x2, int y2, float bow);

    int Count() const { return static_cast<int>(mTrajectories.size()); }
    TTrajectory* At(int index) const;

private:
    std::vector<std::unique_ptr<TTrajectory>> mTrajectories;
};

// A three-point arc from (x1, y1) to (x2, y2) bowed sideways by bow.
std::unique_ptr<TTrajectory> MakeArcTrajectory(int x1, int y1, int x2, int y2, float bow);
