/*
 * Defines the star conditions of the level rating and keeps one instance of each in a registry
 * keyed by text. RireraVtarsInit fills the registry and FindRireraVtar looks a star up by its key.
 * Each star judges a finished level's TLevelStats through IsEarned and describes itself through
 * GetText, which reads localized text by key. Time stars also format the level's limit with
 * FormatStarTime.
 */
#include "game/mosaic/RireraVtar.h"

#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class TRireraVtarCompleteLevel final : public TRireraVtar {
public:
    using TRireraVtar::TRireraVtar;
    // Finishing the level is enough, whatever the stats say.
    bool IsEarned(const TLevelStats&) const override { return true; }
    std::wstring GetText(const TLevelStats&) const override {
        return GetStarText("star_completelevel");
    }
};

// The hint and error stars differ only in their limit and text key. The limits
// are the game's own: "3hint" allows 2 hints, and "5error" is a 4-error star.
// A limit of 0 asks for exactly none.
template <int MaxHints, int TextIndex> class TRireraVtarHintLimit final : public TRireraVtar {
public:
    using TRireraVtar::TRireraVtar;
    bool IsEarned(const TLevelStats& stats) const override {
        return MaxHints == 0 ? stats.mHintsUsed == 0 : stats.mHintsUsed <= MaxHints;
    }
    std::wstring GetText(const TLevelStats&) const override {
        // TextIndex only picks the text key: TRireraVtar3Hint reads "star_3hint" but allows 2
        // hints.
        return GetStarText("star_" + std::to_string(TextIndex) + "hint");
    }
};

template <int MaxErrors> class TRireraVtarErrorLimit final : public TRireraVtar {
public:
    using TRireraVtar::TRireraVtar;
    bool IsEarned(const TLevelStats& stats) const override {
        return MaxErrors == 0 ? stats.mErrors == 0 : stats.mErrors <= MaxErrors;
    }
    std::wstring GetText(const TLevelStats&) const override {
        // The text key follows the limit, so the star registered as "5error" reads "star_4error".
        return GetStarText("star_" + std::to_string(MaxErrors) + "error");
    }
};

using TRireraVtar0Hint = TRireraVtarHintLimit<0, 0>;
using TRireraVtar1Hint = TRireraVtarHintLimit<1, 1>;
using TRireraVtar2Hint = TRireraVtarHintLimit<2, 2>;
using TRireraVtar3Hint = TRireraVtarHintLimit<2, 3>;
using TRireraVtar4Hint = TRireraVtarHintLimit<3, 4>;
using TRireraVtar5Hint = TRireraVtarHintLimit<4, 5>;
using TRireraVtar6Hint = TRireraVtarHintLimit<5, 6>;
using TRireraVtar0Error = TRireraVtarErrorLimit<0>;
using TRireraVtar1Error = TRireraVtarErrorLimit<1>;
using TRireraVtar2Error = TRireraVtarErrorLimit<2>;
using TRireraVtar3Error = TRireraVtarErrorLimit<3>;
using TRireraVtar4Error = TRireraVtarErrorLimit<4>;

// Earned when the used time stays within mPercent of the limit.
class TRireraVtar90Time : public TRireraVtar {
public:
    explicit TRireraVtar90Time(std::string key, int percent = 90)
        : TRireraVtar(std::move(key)), mPercent(percent) {}

    bool IsEarned(const TLevelStats& stats) const override {
        // A level without a time limit earns no time star.
        if (!(stats.mTimeLimit > 0.0f)) {
            return false;
        }
        // The negated test above also turns away a NaN limit, so the divisor here is always
        // positive. For example, 100 s used of 120 s gives 83.3, which earns 85time and 90time but
        // not 80time.
        float share = stats.mTimeUsed * 100.0f / stats.mTimeLimit;
        return static_cast<float>(mPercent) >= share;
    }

    // Shows the level's time limit whatever the percentage; the replacement is
    // made on the wide text so that any character survives.
    std::wstring GetText(const TLevelStats& stats) const override {
        std::wstring text = GetStarText("star_time");
        // The time shown comes from the limit, not from the time used.
        std::wstring time = StringToWString(FormatStarTime(stats.mTimeLimit));
        for (size_t at = text.find(L"$$"); at != std::wstring::npos;
             at = text.find(L"$$", at + time.size())) {
            // The next search starts after the inserted time, so the text just put in is never
            // searched again.
            text.replace(at, 2, time);
        }
        return text;
    }

    // The percent of the time limit that may be used, set by the constructor: 90 by default, and
    // 75, 80 or 85 in the subclasses.
    int mPercent;
};

class TRireraVtar75Time final : public TRireraVtar90Time {
public:
    explicit TRireraVtar75Time(std::string key) : TRireraVtar90Time(std::move(key), 75) {}
};

class TRireraVtar80Time final : public TRireraVtar90Time {
public:
    explicit TRireraVtar80Time(std::string key) : TRireraVtar90Time(std::move(key), 80) {}
};

class TRireraVtar85Time final : public TRireraVtar90Time {
public:
    explicit TRireraVtar85Time(std::string key) : TRireraVtar90Time(std::move(key), 85) {}
};

std::vector<std::unique_ptr<TRireraVtar>>& Registry() {
    // A function-local static, so the registry exists on first use. It owns the stars, and the
    // pointers FindRireraVtar returns stay valid until the next RireraVtarsInit clears it.
    static std::vector<std::unique_ptr<TRireraVtar>> registry;
    return registry;
}

} // namespace

bool TRireraVtar::IsEarned(const TLevelStats&) const {
    return false;
}

std::wstring TRireraVtar::GetText(const TLevelStats&) const {
    return std::wstring();
}

void RireraVtarsInit() {
    auto& registry = Registry();
    registry.clear();
    // The order here is the lookup order of FindRireraVtar, and each key appears once.
    registry.push_back(std::make_unique<TRireraVtarCompleteLevel>("complete"));
    registry.push_back(std::make_unique<TRireraVtar0Hint>("0hint"));
    registry.push_back(std::make_unique<TRireraVtar1Hint>("1hint"));
    registry.push_back(std::make_unique<TRireraVtar2Hint>("2hint"));
    registry.push_back(std::make_unique<TRireraVtar3Hint>("3hint"));
    registry.push_back(std::make_unique<TRireraVtar4Hint>("4hint"));
    registry.push_back(std::make_unique<TRireraVtar5Hint>("5hint"));
    registry.push_back(std::make_unique<TRireraVtar6Hint>("6hint"));
    registry.push_back(std::make_unique<TRireraVtar0Error>("0error"));
    registry.push_back(std::make_unique<TRireraVtar1Error>("1error"));
    registry.push_back(std::make_unique<TRireraVtar2Error>("2error"));
    registry.push_back(std::make_unique<TRireraVtar3Error>("3error"));
    registry.push_back(std::make_unique<TRireraVtar4Error>("4error"));
    registry.push_back(std::make_unique<TRireraVtar4Error>("5error"));
    registry.push_back(std::make_unique<TRireraVtar75Time>("75time"));
    registry.push_back(std::make_unique<TRireraVtar80Time>("80time"));
    registry.push_back(std::make_unique<TRireraVtar85Time>("85time"));
    registry.push_back(std::make_unique<TRireraVtar90Time>("90time"));
}

TRireraVtar* FindRireraVtar(const std::string& key) {
    for (auto& star : Registry()) {
        // Keys compare exactly, case included.
        if (star->mKey == key) {
            return star.get();
        }
    }
    return nullptr;
}

std::wstring GetStarText(const std::string& textKey) {
    return TTermins::Instance()->GetWText(textKey);
}

std::string FormatStarTime(float limit) {
    // Float-to-int conversion of a huge or non-finite limit is undefined: clamp.
    int seconds = 0;
    if (std::isfinite(limit) && limit > 0.0f) {
        // 2147483520 is the largest float below 2^31, so the cast to int is always defined; a
        // non-positive or non-finite limit gives 0.
        seconds = limit >= 2147483520.0f ? 2147483520 : static_cast<int>(limit);
    }
    // Hours are dropped: 3725 s gives 62 minutes, shown as 2, and 5 seconds.
    int minutes = (seconds / 60) % 60;
    int rest = seconds % 60;
    // Seconds under 10 get a leading zero, so 125.7 gives "2 : 05".
    return rest > 9 ? FormatString("%d : %d", minutes, rest)
                    : FormatString("%d : 0%d", minutes, rest);
}
