#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TObject;
class TTool;

// Where an object's position lies on its drawn box.
enum TObjectDrawType : int {
    kDrawTopLeft = 0,
    kDrawCentre = 1,
    kDrawBottomRight = 2,
    kDrawBottomCentre = 4,
    kDrawRaw = 5,
};

// Whether the room may point a hint at the object.
enum THintMode : int {
    kHintDefault = 0,
    kHintNever = 1,
    kHintAlways = 2,
};

// Type codes answered by TObject::GetType; kinds add their own codes.
enum TObjectType : int {
    kObjectPlain = 0,
    kObjectHidden = 1,
    kObjectSwitcher = 2,
    kObjectGhost = 22,
    kObjectDoubleScore = 67,
};

// Truncates toward zero like a cast, but saturates instead of overflowing
// (positions come from data files) and maps NaN to 0.
inline int TruncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0f) {
        return 2147483647;
    }
    if (value <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

// The limit value that stands for "no limit" on clicks and tool uses.
inline constexpr int kUnlimitedClicks = 99999999;

// One tool an object hands to the player.
struct TObjectToolGift {
    TObjectToolGift() = default;
    TObjectToolGift(std::string giftName, int giftMode, std::string secondName, TObject* giftGiver)
        : name(std::move(giftName)), second(std::move(secondName)), mode(giftMode),
          giver(giftGiver) {}

    std::string name;
    std::string second;
    // 0: taking it is reported to the listener among the taken tools; other values only mark it.
    int32_t mode = 0;
    bool taken = false;
    // The giving object for click gifts, null for after-event gifts. Not owned.
    TObject* giver = nullptr;
};

// The texts shown when a given tool is used on an object that does not take it.
struct TWrongToolHint {
    std::string tool;
    std::vector<std::string> hints;
};

// Names one object: "id", "outer.id" or "outer.inner.id".
struct TObjectPath {
    std::string outerSpace;
    std::string innerSpace;
    std::string id;

    bool operator==(const TObjectPath&) const = default;
};

// An event flag raised after a click, a tool use or an event.
struct TObjectFlag {
    std::string name;
    int32_t value = 0;
    std::string text;

    bool operator==(const TObjectFlag&) const = default;
};

// A profile value stored after a click, a tool use or an event.
struct TObjectStateValue {
    std::string key;
    std::string value;

    bool operator==(const TObjectStateValue&) const = default;
};

// Group n of a list belongs to click (or tool use, or event) number n.
using TObjectPathGroups = std::vector<std::vector<TObjectPath>>;
using TNameGroups = std::vector<std::vector<std::string>>;
using TFlagGroups = std::vector<std::vector<TObjectFlag>>;
using TStateGroups = std::vector<std::vector<TObjectStateValue>>;
using TToolGiftList = std::vector<TObjectToolGift>;

// A frame rectangle in texture pixels.
struct TFrameRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const TFrameRect&) const = default;
};

// The pointer event handed to objects. Only x, y and tool are read by the base
// object; the whole record travels on unchanged to executers and listeners.
struct TObjectMouseEvent {
    int32_t x = 0;
    int32_t y = 0;
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;
    int32_t absX = 0;
    int32_t absY = 0;
    int32_t flag = 0;
    // 1 left, 2 right.
    int32_t buttons = 0;
    int32_t reserved9 = 0;
    int32_t reserved10 = 0;
    // The inventory tool in hand, not owned; null without one.
    TTool* tool = nullptr;
};
