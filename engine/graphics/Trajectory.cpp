/*
 * Reads trajectory files into libraries, builds arc-shaped trajectories and measures each segment
 * along a natural cubic spline. Parse reads a little-endian count, then for each trajectory a
 * point count, a 20-byte name and 28-byte points; both counts are checked against the bytes left
 * before anything is reserved, so the point reads that follow cannot run short. Load swaps the
 * parsed list in only after the whole file has parsed. Generated arcs go through Finish, which
 * fits a spline to x and y separately, stores each segment's measured length in its start point
 * and sums them into mLength, while parsed trajectories keep the lengths stored in the file.
 */
#include "engine/graphics/Trajectory.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Fixed field sizes of the file: a name always takes 20 bytes, and a point is seven 4-byte fields
// (two ints, five floats).
constexpr size_t kNameBytes = 20;
constexpr size_t kPointBytes = 28;

// Reads fields in order from a vector it does not own, so the vector must outlive the reader; a
// read with too few bytes left returns false and does not move the position.
class ByteReader final {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}
    size_t Left() const { return mBytes.size() - mPos; }
    bool Int(int32_t& out) {
        uint32_t bits = 0;
        if (!Word(bits)) {
            return false;
        }
        out = static_cast<int32_t>(bits);
        return true;
    }
    bool Float(float& out) {
        uint32_t bits = 0;
        if (!Word(bits)) {
            return false;
        }
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }
    // The string stops at the first zero byte in the field, or takes all 20 bytes when there is
    // none; the position still advances by the whole field.
    bool Name(std::string& out) {
        if (Left() < kNameBytes) {
            return false;
        }
        const char* start = reinterpret_cast<const char*>(&mBytes[mPos]);
        out.assign(start, strnlen(start, kNameBytes));
        mPos += kNameBytes;
        return true;
    }

private:
    // Least significant byte first, so the file reads the same on any host byte order.
    bool Word(uint32_t& out) {
        if (Left() < 4) {
            return false;
        }
        out = static_cast<uint32_t>(mBytes[mPos]) | static_cast<uint32_t>(mBytes[mPos + 1]) << 8 |
              static_cast<uint32_t>(mBytes[mPos + 2]) << 16 |
              static_cast<uint32_t>(mBytes[mPos + 3]) << 24;
        mPos += 4;
        return true;
    }

    const std::vector<uint8_t>& mBytes;
    size_t mPos = 0;
};

struct ArcFrame {
    float nx, ny, mx, my;
};

ArcFrame MakeArcFrame(int x1, int y1, int x2, int y2) {
    // In 64 bits: the ends come from data and can lie at the int limits.
    const float dx = static_cast<float>(static_cast<int64_t>(x2) - x1);
    const float dy = static_cast<float>(static_cast<int64_t>(y2) - y1);
    const float length = std::sqrt(dx * dx + dy * dy);
    ArcFrame f;
    // Coinciding ends give length 0 and dx = dy = 0, so the direction stays (0, 0) instead of
    // dividing by zero, and every bowed point falls on the midpoint.
    f.nx = length != 0.0f ? dx / length : dx;
    f.ny = length != 0.0f ? dy / length : dy;
    f.mx = static_cast<float>(static_cast<int64_t>(x1) + x2) * 0.5f;
    f.my = static_cast<float>(static_cast<int64_t>(y1) + y2) * 0.5f;
    return f;
}

TTrajectoryPoint PointAt(float x, float y) {
    TTrajectoryPoint p;
    // Saturated: a point of a path from data can lie beyond the int range.
    const auto whole = [](float v) {
        // NaN, the only value unequal to itself, becomes 0; the upper bound is the largest float
        // that still fits in an int32.
        return v == v ? static_cast<int32_t>(std::clamp(v, -2147483648.0f, 2147483520.0f)) : 0;
    };
    p.x = whole(x);
    p.y = whole(y);
    return p;
}

// Three times a difference of two stored integers, in integer arithmetic
// (wide enough that no stored value overflows it).
float Diff3(int32_t a, int32_t b) {
    return static_cast<float>(3 * (static_cast<int64_t>(a) - b));
}

void Finish(TTrajectory& t) {
    t.mPointCount = static_cast<int32_t>(t.mPoints.size());
    t.ComputeSegmentLengths();
    t.ComputeLength();
}

} // namespace

CheckedFloatArray::CheckedFloatArray(int size) {
    if (size <= 0) {
        ReportArrayError("Array size error!");
        return;
    }
    mValues.assign(static_cast<size_t>(size), 0.0f);
}

float& CheckedFloatArray::At(int index) {
    // A bad index is logged and answers slot 0 of a non-empty array, with whatever it holds, or
    // the spare slot reset to 0 of an empty one, so callers always get a writable reference.
    if (index < 0 || index >= Size()) {
        ReportArrayError("Bounds error!");
        if (mValues.empty()) {
            mSpare = 0.0f;
            return mSpare;
        }
        return mValues[0];
    }
    return mValues[static_cast<size_t>(index)];
}

void ReportArrayError(const char* message) {
    LogLine("------------------------------------------ ARRAY ERROR "
            "-------------------------------------------------- ");
    LogLine("%s", message);
}

std::vector<CubicSegment> SolveNaturalSpline(int n, const int32_t* x) {
    std::vector<CubicSegment> segments;
    if (n < 1 || !x) {
        return segments;
    }
    CheckedFloatArray gamma(n + 1);
    CheckedFloatArray delta(n + 1);
    CheckedFloatArray d(n + 1);
    gamma.At(0) = 0.5f;
    for (int i = 1; i < n; ++i) {
        gamma.At(i) = 1.0f / (4.0f - gamma.At(i - 1));
    }
    gamma.At(n) = 1.0f / (2.0f - gamma.At(n - 1));

    delta.At(0) = Diff3(x[1], x[0]) * gamma.At(0);
    for (int i = 1; i < n; ++i) {
        delta.At(i) = (Diff3(x[i + 1], x[i - 1]) - delta.At(i - 1)) * gamma.At(i);
    }
    delta.At(n) = (Diff3(x[n], x[n - 1]) - delta.At(n - 1)) * gamma.At(n);

    d.At(n) = delta.At(n);
    for (int i = n - 1; i >= 0; --i) {
        d.At(i) = delta.At(i) - gamma.At(i) * d.At(i + 1);
    }

    // Each segment takes x[i] at u = 0 and a + b + c + d = x[i+1] at u = 1, with slopes D(i) and
    // D(i+1) there.
    segments.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CubicSegment& s = segments[static_cast<size_t>(i)];
        s.a = static_cast<float>(x[i]);
        s.b = d.At(i);
        s.c = Diff3(x[i + 1], x[i]) - 2.0f * d.At(i) - d.At(i + 1);
        s.d =
            static_cast<float>(2 * (static_cast<int64_t>(x[i]) - x[i + 1])) + d.At(i) + d.At(i + 1);
    }
    return segments;
}

void TTrajectory::SetOrigin(int x, int y) {
    if (mPoints.empty()) {
        return;
    }
    // The smallest x and y are found separately and may come from different points; example: (5,
    // 9) and (7, 2) with origin (0, 0) have minimum (5, 2) and become (0, 7) and (2, 0).
    int minX = mPoints[0].x;
    int minY = mPoints[0].y;
    for (const auto& p : mPoints) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    for (auto& p : mPoints) {
        p.x = static_cast<int32_t>(static_cast<int64_t>(p.x) + x - minX);
        p.y = static_cast<int32_t>(static_cast<int64_t>(p.y) + y - minY);
    }
}

void TTrajectory::ComputeLength() {
    mLength = 0.0f;
    // Sums the lengths of segments 0 to count - 2, leaving out the last point's; capping by the
    // vector size keeps a larger mPointCount from reading past it, and fewer than two points give
    // 0.
    const int count = std::min(mPointCount, static_cast<int32_t>(mPoints.size()));
    for (int i = 0; i + 1 < count; ++i) {
        mLength += mPoints[static_cast<size_t>(i)].length;
    }
}

void TTrajectory::ComputeSegmentLengths() {
    const int n = static_cast<int>(mPoints.size()) - 1;
    if (n < 1) {
        return;
    }
    std::vector<int32_t> xs(mPoints.size());
    std::vector<int32_t> ys(mPoints.size());
    for (size_t i = 0; i < mPoints.size(); ++i) {
        xs[i] = mPoints[i].x;
        ys[i] = mPoints[i].y;
    }
    const std::vector<CubicSegment> sx = SolveNaturalSpline(n, xs.data());
    const std::vector<CubicSegment> sy = SolveNaturalSpline(n, ys.data());
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f;
        float u = 0.0f;
        // 500 chords of 0.002 in u approximate the curve's length over u from 0 to about 1 (the
        // float steps accumulate); example: the segment 3u with constant y gives 500 chords of
        // 0.006, length 3.
        for (int step = 0; step < 500; ++step) {
            const float next = u + 0.002f;
            const float dx = sx[static_cast<size_t>(i)].At(next) - sx[static_cast<size_t>(i)].At(u);
            const float dy = sy[static_cast<size_t>(i)].At(next) - sy[static_cast<size_t>(i)].At(u);
            sum += std::sqrt(dx * dx + dy * dy);
            u = next;
        }
        mPoints[static_cast<size_t>(i)].length = sum;
    }
}

TTrajectoryLibrary& TTrajectoryLibrary::Global() {
    static TTrajectoryLibrary library;
    return library;
}

TTrajectory* TTrajectoryLibrary::FindGlobal(const std::string& name) {
    return Global().Find(name);
}

bool TTrajectoryLibrary::Parse(const std::vector<uint8_t>& bytes,
                               std::vector<std::unique_ptr<TTrajectory>>& out, std::string& error) {
    ByteReader reader(bytes);
    int32_t count = 0;
    if (!reader.Int(count)) {
        error = "no trajectory count";
        return false;
    }
    // Each trajectory needs at least its count and name.
    if (count < 0 || static_cast<size_t>(count) > reader.Left() / (4 + kNameBytes)) {
        error = "bad trajectory count " + std::to_string(count);
        return false;
    }
    std::vector<std::unique_ptr<TTrajectory>> parsed;
    parsed.reserve(static_cast<size_t>(count));
    for (int32_t t = 0; t < count; ++t) {
        auto trajectory = std::make_unique<TTrajectory>();
        int32_t points = 0;
        if (!reader.Int(points) || !reader.Name(trajectory->mName)) {
            error = "trajectory " + std::to_string(t) + " cut short";
            return false;
        }
        // Bounding the count by the bytes left keeps the resize within the file size and gives
        // each point its 28 bytes, which is why the reads below need no checks.
        if (points < 0 || static_cast<size_t>(points) > reader.Left() / kPointBytes) {
            error =
                "bad point count " + std::to_string(points) + " in trajectory " + std::to_string(t);
            return false;
        }
        trajectory->mPoints.resize(static_cast<size_t>(points));
        for (auto& p : trajectory->mPoints) {
            reader.Int(p.x);
            reader.Int(p.y);
            reader.Float(p.scale);
            reader.Float(p.angle);
            reader.Float(p.angleRate);
            reader.Float(p.scaleMul);
            reader.Float(p.length);
        }
        // The file's stored segment lengths are kept; only their sum is computed, and the spline
        // is not measured again.
        trajectory->mPointCount = points;
        trajectory->ComputeLength();
        parsed.push_back(std::move(trajectory));
    }
    out = std::move(parsed);
    return true;
}

bool TTrajectoryLibrary::Load(const std::string& path) {
    TFile file;
    if (!file.Open(path, false)) {
        LogLine("Trajectories: cannot open %s", path.c_str());
        return false;
    }
    const long size = file.GetSize();
    // A size of zero or less gives an empty buffer, which skips the read and then fails in Parse
    // with "no trajectory count".
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != 1) {
        file.Close();
        LogLine("Trajectories: cannot read %s", path.c_str());
        return false;
    }
    file.Close();
    std::vector<std::unique_ptr<TTrajectory>> parsed;
    std::string error;
    if (!Parse(bytes, parsed, error)) {
        LogLine("Trajectories: %s in %s", error.c_str(), path.c_str());
        return false;
    }
    // The previous trajectories are destroyed here, so pointers taken from Find or At before a
    // successful load no longer point at live objects.
    mTrajectories = std::move(parsed);
    return true;
}

TTrajectory* TTrajectoryLibrary::Find(const std::string& name) const {
    for (const auto& t : mTrajectories) {
        if (t->mName == name) {
            return t.get();
        }
    }
    return nullptr;
}

TTrajectory* TTrajectoryLibrary::Add(std::unique_ptr<TTrajectory> trajectory) {
    if (!trajectory) {
        return nullptr;
    }
    // The library owns the trajectory; its address stays the same as the vector grows, until Clear
    // or a later successful Load.
    mTrajectories.push_back(std::move(trajectory));
    return mTrajectories.back().get();
}

void TTrajectoryLibrary::Clear() {
    mTrajectories.clear();
}

TTrajectory* TTrajectoryLibrary::At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mTrajectories.size()) {
        return nullptr;
    }
    return mTrajectories[static_cast<size_t>(index)].get();
}

std::unique_ptr<TTrajectory> MakeArcTrajectory(int x1, int y1, int x2, int y2, float bow) {
    // The middle point is the midpoint pushed by bow along the left normal (-ny, nx); example: (0,
    // 0) to (100, 0) with bow 20 gives (50, 20). The caller owns the result; no library holds it.
    const ArcFrame f = MakeArcFrame(x1, y1, x2, y2);
    auto t = std::make_unique<TTrajectory>();
    t->mPoints.push_back(PointAt(static_cast<float>(x1), static_cast<float>(y1)));
    t->mPoints.push_back(PointAt(f.mx - f.ny * bow, f.my + f.nx * bow));
    t->mPoints.push_back(PointAt(static_cast<float>(x2), static_cast<float>(y2)));
    Finish(*t);
    return t;
}

TTrajectory* TTrajectoryLibrary::AddArc5(int x1, int y1, int x2, int y2, float bow) {
    const ArcFrame f = MakeArcFrame(x1, y1, x2, y2);
    auto t = std::make_unique<TTrajectory>();
    t->mPoints.push_back(PointAt(static_cast<float>(x1), static_cast<float>(y1)));
    t->mPoints.push_back(PointAt(f.mx - f.ny * bow, f.my + f.nx * bow));
    t->mPoints.push_back(PointAt(static_cast<float>(x2), static_cast<float>(y2)));
    // The fourth point mirrors the second across the chord, (50, -20) in the example above, and
    // the fifth returns to the start so the loop closes.
    t->mPoints.push_back(PointAt(f.mx + f.ny * bow, f.my - f.nx * bow));
    t->mPoints.push_back(PointAt(static_cast<float>(x1), static_cast<float>(y1)));
    Finish(*t);
    return Add(std::move(t));
}
