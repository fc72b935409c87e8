/*
 * Reads one object element into TObject fields. LoadFromXml clears the object, then reads plain
 * attributes, tool gifts, the reaction lists named by the shared table, grouped task, flag and
 * state lists, the executers and an optional frame layout. The anonymous helpers turn dotted items
 * into paths, flags and state values and split gift texts, and ParseGroups builds the per-counter
 * groups that the four Parse*Lists members fill. Several fields depend on earlier ones, so the
 * order of reads matters: click limits follow the tool and gift lists, and the blink default
 * follows the cursor and gifts.
 */
#include "engine/scene/Object.h"

#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/Executer.h"
#include "engine/scene/ObjectReactions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// A frame count beyond this is taken as bad data rather than a real sheet.
constexpr int kMaxFrames = 4096;
// Angles are written in degrees and kept in radians: 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

// Two parts always fill the outer space and leave the inner one empty: hall.lamp gives outer hall
// and id lamp, while a.b.c gives outer a, inner b, id c.
TObjectPath PathFromItem(const std::string& item) {
    std::vector<std::string> parts;
    SplitString(item, '.', parts);
    TObjectPath path;
    switch (parts.size()) {
    case 1:
        path.id = parts[0];
        break;
    case 2:
        path.outerSpace = parts[0];
        path.id = parts[1];
        break;
    case 3:
        path.outerSpace = parts[0];
        path.innerSpace = parts[1];
        path.id = parts[2];
        break;
    default:
        break; // dots only, or too many names: an empty path keeps the group's length
    }
    return path;
}

// A second part that atoi reads as non-zero becomes the value, anything else becomes the text:
// door.3 gives value 3, door.open gives text open, and door.0 gives text 0 with value 0. With
// three parts the middle is always the value, even 0. Other part counts yield an empty flag that
// still takes its place in the group.
TObjectFlag FlagFromItem(const std::string& item) {
    std::vector<std::string> parts;
    SplitString(item, '.', parts);
    TObjectFlag flag;
    if (parts.size() == 1) {
        flag.name = parts[0];
    } else if (parts.size() == 2) {
        flag.name = parts[0];
        const int value = std::atoi(parts[1].c_str());
        if (value != 0) {
            flag.value = value;
        } else {
            flag.text = parts[1];
        }
    } else if (parts.size() == 3) {
        flag.name = parts[0];
        flag.value = std::atoi(parts[1].c_str());
        flag.text = parts[2];
    }
    return flag;
}

// Only exactly two parts fill the record; any other count leaves an empty key and value in the
// group.
TObjectStateValue StateFromItem(const std::string& item) {
    std::vector<std::string> parts;
    SplitString(item, '.', parts);
    TObjectStateValue state;
    if (parts.size() == 2) {
        state.key = parts[0];
        state.value = parts[1];
    }
    return state;
}

// Groups at ';', items at ','; an empty text leaves the list as it was.
template <typename T, typename MakeItem>
void ParseGroups(std::vector<std::vector<T>>& list, const std::string& text, MakeItem makeItem) {
    // A non-empty text resizes the list to its group count and writes every slot, so earlier
    // contents are fully replaced: a,b;c gives two groups, the first with a and b, the second with
    // c.
    if (text.empty()) {
        return;
    }
    std::vector<std::string> groups;
    SplitString(text, ';', groups);
    list.resize(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<std::string> items;
        SplitString(groups[i], ',', items);
        list[i].resize(items.size());
        for (std::size_t j = 0; j < items.size(); ++j) {
            list[i][j] = makeItem(items[j]);
        }
    }
}

// "tools": name[,flag[,second]] entries; flag missing/"true" 0, "false" 1, other 2.
void ParseToolGifts(TToolGiftList& gifts, const std::string& text, TObject* giver) {
    // Entries are appended; the caller clears the list. With tools key,true,spare the gift is key
    // in mode 0 with second name spare, and every click gift records this object as its giver.
    std::vector<std::string> entries;
    SplitString(text, ';', entries);
    for (const auto& entry : entries) {
        std::vector<std::string> parts;
        SplitString(entry, ',', parts);
        if (parts.empty()) {
            continue;
        }
        int mode = 0;
        if (parts.size() >= 2 && parts[1] != "true") {
            mode = parts[1] == "false" ? 1 : 2;
        }
        const std::string second = parts.size() >= 3 ? parts[2] : std::string();
        gifts.emplace_back(parts[0], mode, second, giver);
    }
}

// "toolsae": exactly name,flag; flag "true" gives mode 1.
void ParseAfterEventGifts(TToolGiftList& gifts, const std::string& text) {
    // An entry with any part count other than two is skipped. The mapping runs the other way from
    // click gifts: here true gives mode 1 and any other flag 0.
    std::vector<std::string> entries;
    SplitString(text, ';', entries);
    for (const auto& entry : entries) {
        std::vector<std::string> parts;
        SplitString(entry, ',', parts);
        if (parts.size() != 2) {
            continue;
        }
        gifts.emplace_back(parts[0], parts[1] == "true" ? 1 : 0, std::string(), nullptr);
    }
}

TExecuter* ExecuterNamed(const std::string& name) {
    return TExecutersRegistry::Instance().GetExecuter(name);
}

} // namespace

// Clears first, unlike the three other Parse*Lists members, so with both keys absent the list ends
// empty; a non-empty long text wins over the short one.
void TObject::ParseObjectLists(TObjectPathGroups& list, const std::string& shortText,
                               const std::string& longText) {
    list.clear();
    ParseGroups(list, longText.empty() ? shortText : longText, PathFromItem);
}

void TObject::ParseNameLists(TNameGroups& list, const std::string& text) {
    ParseGroups(list, text, [](const std::string& item) { return item; });
}

void TObject::ParseFlagLists(TFlagGroups& list, const std::string& text) {
    ParseGroups(list, text, FlagFromItem);
}

void TObject::ParseStateLists(TStateGroups& list, const std::string& text) {
    ParseGroups(list, text, StateFromItem);
}

void TObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    Clear();

    // The texture path uses the given folder only when udf is on and the folder is non-empty,
    // otherwise the textures/ prefix: name door.png with no folder gives textures/door.png.
    // Without a name the texture stays empty.
    const bool useFolder = GetBoolAttribute(element, "udf", true);
    const std::string name = GetStringAttribute(element, "name", "");
    mTextureName.clear();
    if (!name.empty()) {
        mTextureName = (useFolder && !folder.empty() ? folder : std::string("textures/")) + name;
    }
    mName = GetStringAttribute(element, "id", "");

    mRoom = GetStringAttribute(element, "room", "");
    mRoomXo = GetStringAttribute(element, "roomxo", "");
    mPocket = GetStringAttribute(element, "pocket", "");
    mMinigame = GetStringAttribute(element, "minigame", "");
    mDialog = GetStringAttribute(element, "dialog", "");
    mDialog2 = GetStringAttribute(element, "dialog2", "");
    mRoomAfterTool = GetStringAttribute(element, "roomaftertool", "");
    mRoomXoAfterTool = GetStringAttribute(element, "roomxoaftertool", "");
    mPocketAfterTool = GetStringAttribute(element, "pocketaftertool", "");
    mMinigameAfterTool = GetStringAttribute(element, "minigameaftertool", "");
    mDialogAfterTool = GetStringAttribute(element, "dialogaftertool", "");
    mDialogAfterTool2 = GetStringAttribute(element, "dialogaftertool2", "");

    mSound = GetStringAttribute(element, "sound", "");
    mSoundTool = GetStringAttribute(element, "soundtool", "drop_tool");
    mSoundNeedTool = GetStringAttribute(element, "soundneedtool", "need_tool");
    mSoundMouseEnter = GetStringAttribute(element, "soundmouseenter", "");
    mSoundMouseLeave = GetStringAttribute(element, "soundmouseleave", "");
    GetStringListAttribute(element, "sounda", ',', mSoundsOnActivate);
    mEffectorName = GetStringAttribute(element, "effector", "");
    mParam1 = GetStringAttribute(element, "param1", "");
    mParam2 = GetStringAttribute(element, "param2", "");

    // Attributes read with the field itself as default keep the value the field already holds when
    // absent.
    mParentHint = GetBoolAttribute(element, "phint", mParentHint);
    mOnClick = GetBoolAttribute(element, "onclick", true);
    mActive = GetBoolAttribute(element, "active", mActive);
    // An unknown hint_mod text leaves the hint mode unchanged.
    const std::string hintMode = GetStringAttribute(element, "hint_mod", "default");
    if (hintMode == "show_hint") {
        mHintMode = kHintAlways;
    } else if (hintMode == "no_hint") {
        mHintMode = kHintNever;
    } else if (hintMode == "default") {
        mHintMode = kHintDefault;
    }
    mMoveable = GetBoolAttribute(element, "moveable", mMoveable);

    GetStringListAttribute(element, "tooltoopenpocket", ',', mToolsToOpenPocket);
    GetStringListAttribute(element, "tooltoopenminigame", ',', mToolsToOpenMinigame);
    GetStringListAttribute(element, "tool", ',', mNeededTools);
    // The short c attribute wins; cursor is read only when c is missing or empty.
    mCursor = GetStringAttribute(element, "c", "");
    if (mCursor.empty()) {
        mCursor = GetStringAttribute(element, "cursor", "");
    }
    mHideAfterTakeTool = GetBoolAttribute(element, "hideaftertaketool", mHideAfterTakeTool);

    GetStringListAttribute(element, "hint", ',', mHints);
    GetStringListAttribute(element, "hintlocked", ',', mHintsLocked);
    GetStringListAttribute(element, "hinttool", ',', mHintsTool);
    mWrongToolHints.clear();
    std::vector<TiXmlElement*> wrongToolHints;
    GetChildElements(element, "wrongtoolhint", wrongToolHints);
    for (const TiXmlElement* child : wrongToolHints) {
        TWrongToolHint hint;
        hint.tool = GetStringAttribute(child, "tool", "");
        GetStringListAttribute(child, "hints", ',', hint.hints);
        mWrongToolHints.push_back(std::move(hint));
    }
    mHintExecuter = ExecuterNamed(GetStringAttribute(element, "hintexe", "hint"));

    mDrawType = GetIntAttribute(element, "drawtype", mDrawType);
    // Limits default to kUnlimitedClicks; the tool and gift checks below narrow them only while
    // they are still unlimited.
    mMaxClicks = GetIntAttribute(element, "maxclicks", kUnlimitedClicks);
    mMaxClicksTool = GetIntAttribute(element, "maxclickstool", kUnlimitedClicks);
    mFreezeClicks = GetIntAttribute(element, "freezeclicks", kUnlimitedClicks, "fc");
    mFreezeToolClicks = GetIntAttribute(element, "freezetoolclicks", 1, "ftc");
    mDelayClick = GetFloatAttribute(element, "delayclick", 0.0f);
    mCheckOnlyBounds = GetBoolAttribute(element, "cob", false, "checkonlybounds");
    mCacheRgb = GetBoolAttribute(element, "cachergb", mCacheRgb);
    // Depends on mNeededTools read above: an object needing a tool but given no maxclickstool
    // accepts one tool use.
    if (!mNeededTools.empty() && mMaxClicksTool == kUnlimitedClicks) {
        mMaxClicksTool = 1;
    }
    // In 64 bits: a percentage from a damaged file must not overflow the scaling.
    mTestAlpha = static_cast<int>(std::clamp<long long>(
        static_cast<long long>(GetIntAttribute(element, "testalpha", 25)) * 255 / 100, INT_MIN,
        INT_MAX));
    mVisible = GetBoolAttribute(element, "v", true, "visible");
    mDummy = GetBoolAttribute(element, "d", false, "dummy");
    mHideOnClick = GetBoolAttribute(element, "hideonclick", false);
    mHoldToolAfterUse = GetIntAttribute(element, "holdtoolafteruse", 0);
    mLocked = GetBoolAttribute(element, "locked", false, "l");
    mSetVisibleAfterTempTool = GetBoolAttribute(element, "setvisibleaftertemptool", true);
    mAlpha = GetFloatAttribute(element, "a", mAlpha, "alpha");
    mAngle = GetFloatAttribute(element, "angle", 0.0f) * kDegreesToRadians;
    // scalex and scaley override the shared scale only when they differ from 1, so scale 2 with
    // scalex 1 still leaves the x scale at 2.
    const float scale = GetFloatAttribute(element, "scale", 1.0f);
    mObjScaleX = scale;
    mObjScaleY = scale;
    const float scaleX = GetFloatAttribute(element, "scalex", 1.0f);
    const float scaleY = GetFloatAttribute(element, "scaley", 1.0f);
    if (scaleX != 1.0f) {
        mObjScaleX = scaleX;
    }
    if (scaleY != 1.0f) {
        mObjScaleY = scaleY;
    }
    mHintPointY = GetIntAttribute(element, "hpy", 0);
    mHintPointX = GetIntAttribute(element, "hpx", 0);
    const std::string blendMode = GetStringAttribute(element, "blendmode", "");
    // additive gives 2, multiplicative 3, and any other or missing text 1.
    mBlendMode = blendMode == "additive" ? 2 : blendMode == "multiplicative" ? 3 : 1;
    mBlink = GetFloatAttribute(element, "blink", 0.0f);
    mBlinkX = GetIntAttribute(element, "bx", 0);
    mBlinkY = GetIntAttribute(element, "by", 0);
    mX = GetFloatAttribute(element, "x", 0.0f);
    mY = GetFloatAttribute(element, "y", 0.0f);
    mWidth = GetFloatAttribute(element, "w", 0.0f);
    mHeight = GetFloatAttribute(element, "h", 0.0f);
    // Taken here, before the texture centre and the owner-offset switch are read.
    mIntPosX = TruncateToInt(GetX());
    mIntPosY = TruncateToInt(GetY());
    mTagValue = GetFloatAttribute(element, "tag", 0.0f);

    mToolGifts.clear();
    ParseToolGifts(mToolGifts, GetStringAttribute(element, "tools", ""), this);
    // Without an explicit maxclicks, an object with gifts allows one click per gift: tools
    // key;rope gives 2.
    if (!mToolGifts.empty() && mMaxClicks == kUnlimitedClicks) {
        mMaxClicks = static_cast<int>(mToolGifts.size());
    }
    mToolGiftsAfterEvent.clear();
    ParseAfterEventGifts(mToolGiftsAfterEvent, GetStringAttribute(element, "toolsae", ""));

    // Each reaction list in the shared table is read from its short and long keys, in table order.
    for (const auto& info : ReactionLists()) {
        ParseObjectLists(this->*info.field, GetStringAttribute(element, info.shortKey, ""),
                         GetStringAttribute(element, info.longKey, ""));
    }
    // Task lists are grouped like reaction lists, one group per click, tool use or event number;
    // the add, remove and check object lists below are flat.
    ParseNameLists(mTasks, GetStringAttribute(element, "tasks", ""));
    ParseNameLists(mToolTasks, GetStringAttribute(element, "ttasks", ""));
    ParseNameLists(mTasksRemoved, GetStringAttribute(element, "tasksr", ""));
    ParseNameLists(mToolTasksRemoved, GetStringAttribute(element, "ttasksr", ""));
    ParseNameLists(mEventTasks, GetStringAttribute(element, "etasks", ""));
    ParseNameLists(mEventTasksRemoved, GetStringAttribute(element, "etasksr", ""));
    GetStringListAttribute(element, "aobjafterclick", ',', mAddObjAfterClick);
    GetStringListAttribute(element, "aobjaftertool", ',', mAddObjAfterTool);
    GetStringListAttribute(element, "aobjafterevent", ',', mAddObjAfterEvent);
    GetStringListAttribute(element, "robjafterclick", ',', mRemoveObjAfterClick);
    GetStringListAttribute(element, "robjaftertool", ',', mRemoveObjAfterTool);
    GetStringListAttribute(element, "robjafterevent", ',', mRemoveObjAfterEvent);
    GetStringListAttribute(element, "cobjafterclick", ',', mCheckObjAfterClick);
    GetStringListAttribute(element, "cobjaftertool", ',', mCheckObjAfterTool);
    GetStringListAttribute(element, "cobjafterevent", ',', mCheckObjAfterEvent);
    ParseFlagLists(mFlags, GetStringAttribute(element, "flags", ""));
    ParseFlagLists(mToolFlags, GetStringAttribute(element, "tflags", ""));
    ParseFlagLists(mEventFlags, GetStringAttribute(element, "eflags", ""));
    ParseStateLists(mStates, GetStringAttribute(element, "states", ""));
    ParseStateLists(mToolStates, GetStringAttribute(element, "tstates", ""));
    ParseStateLists(mEventStates, GetStringAttribute(element, "estates", ""));

    // With no exe attribute, an object with gifts gets the tool executer, or toolaftertool when it
    // also needs tools; with neither, it has no executer.
    std::string executer = GetStringAttribute(element, "exe", "");
    if (executer.empty() && !mToolGifts.empty()) {
        executer = mNeededTools.empty() ? "tool" : "toolaftertool";
    }
    mExecuter = executer.empty() ? nullptr : ExecuterNamed(executer);
    mToolPower = GetFloatAttribute(element, "toolpower", -1.0f);
    mTexCenterX = GetIntAttribute(element, "tcx", 0);
    mTexCenterY = GetIntAttribute(element, "tcy", 0);

    int texRect[4] = {0, 0, 0, 0};
    // Only the third and fourth values of texrects, the frame width and height, shape the layout;
    // frames are laid row by row across texw.
    if (GetFourIntsAttribute(element, "texrects", texRect, ".")) {
        const int frameWidth = texRect[2];
        const int frameHeight = texRect[3];
        // A zero or negative count builds nothing and keeps the existing frames.
        const int frames = std::min(GetIntAttribute(element, "frames", 0), kMaxFrames);
        if (frames > 0) {
            const int textureWidth = GetIntAttribute(element, "texw", 0);
            // The frames are cleared before the per-row check, so a frame wider than the texture
            // leaves no frames at all.
            mFrames.clear();
            // Without a whole frame per row there is no layout to build.
            const int perRow = frameWidth > 0 ? textureWidth / frameWidth : 0;
            if (perRow > 0) {
                mFrames.reserve(static_cast<std::size_t>(frames));
                // Frame sizes come from data: the later rows of a tall frame
                // reach past the int range, so they are held at its ends.
                const auto held = [](int64_t value) {
                    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
                };
                // Example: texw 256 with frames of 64 by 32 gives four per row; frame 5 sits in
                // column 1, row 1, giving left 64, top 32, right 128, bottom 64.
                for (int i = 0; i < frames; ++i) {
                    TFrameRect frame;
                    frame.left = held(int64_t{i % perRow} * frameWidth);
                    frame.top = held(int64_t{i / perRow} * frameHeight);
                    frame.right = held(int64_t{frame.left} + frameWidth);
                    frame.bottom = held(int64_t{frame.top} + frameHeight);
                    mFrames.push_back(frame);
                }
            }
        }
        // Start frame, delay and animation mode are read only when texrects is present; an unknown
        // animmode keeps the current mode.
        mStartFrame = GetIntAttribute(element, "startframe", 0);
        mFrameDelay = GetFloatAttribute(element, "framedelay", 0.0f);
        const std::string animMode = GetStringAttribute(element, "animmode", "");
        if (animMode == "loop") {
            mAnimMode = 1;
        } else if (animMode == "noloop") {
            mAnimMode = 2;
        }
    }

    mIgnoreSubObjects = GetBoolAttribute(element, "ignoresubobjects", false);
    mSkipOwnerOffset = GetBoolAttribute(element, "skipowneroffset", false);
    // Must follow the cursor and gift reads: an object with a cursor or gifts and no blink
    // attribute blinks with 3.
    if (mBlink == 0.0f && (!mCursor.empty() || !mToolGifts.empty())) {
        mBlink = 3.0f;
    }
    // The array starts from the current clip rect and is written back whole.
    int clip[4] = {mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
    GetFourIntsAttribute(element, "cliprect", clip, ".");
    mClipRect = TRect{clip[0], clip[1], clip[2], clip[3]};
    mCanRunXoEffect = GetBoolAttribute(element, "canrunxoeffect", mCanRunXoEffect);
    mDrawChildsFirst = GetBoolAttribute(element, "drawchildsfirst", mDrawChildsFirst);
    mDrawZ = GetIntAttribute(element, "drawz", mDrawZ);
    mAllowClickWithTool = GetBoolAttribute(element, "allowclickwithtool", mAllowClickWithTool);
    mCanBeWrongClickXo = GetBoolAttribute(element, "canbewrongclickxo", mCanBeWrongClickXo);
    // A solved state is set back only by LoadState.
    mSolved = false;
}
