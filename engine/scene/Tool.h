#pragma once

#include "engine/core/KindTable.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/ObjectRecords.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TBaseBuffer;
class TiXmlElement;

// One state of a tool ("tool" child of a tool element): its own id and pictures.
struct TToolStateRecord {
    std::string id;
    std::string imageName;
    std::string reservedA;
    std::string reservedB;
    StaticImage image;
    int32_t value = 0;
    std::string param1;
    std::string param2;
    std::string param3;
};

// A named part of a tool that the player collects ("subtools").
struct TToolPart {
    std::string name;
    bool taken = false;
    StaticImage firstImage;
    StaticImage secondImage;
};

// An effect that a tool starts by name when it is taken or applied. The
// registry of named effects is empty unless a host fills it.
class TToolEffect : public DrawObject {
public:
    virtual void DrawEffect(int x, int y, int a, int b) { (void)x, (void)y, (void)a, (void)b; }
    virtual void DrawEffectBack(int x, int y, int a, int b) { (void)x, (void)y, (void)a, (void)b; }
};

// Named tool effects: a lookup makes a fresh effect for the caller to own.
// Nothing registers one yet, so every lookup gives null and says nothing:
// tools still ask for the names their data gives.
class TToolEffectsRegistry final {
public:
    using Creator = TKindTable<TToolEffect>::Maker;

    static TToolEffectsRegistry& Instance();
    bool Register(const std::string& name, Creator creator) {
        return mCreators.Register(name, std::move(creator));
    }
    // Null for a name that nothing registered.
    std::unique_ptr<TToolEffect> Create(const std::string& name) const;
    void Clear() { mCreators.Clear(); }

private:
    TKindTable<TToolEffect> mCreators{"Tool effect"};
};

// An inventory tool: taken by the player, carried in hand and applied to
// scene objects. Read from a "tool" element of a room description; kinds
// (the ghost catcher) derive from it.
class TTool {
public:
    TTool();
    TTool(const TTool&) = delete;
    TTool& operator=(const TTool&) = delete;
    virtual ~TTool();

    // 3 for the ghost catcher, 0 for a plain tool.
    virtual int GetToolKind() { return 0; }
    // Program-wide tools are complete at once; otherwise every part is taken.
    virtual bool IsComplete();
    virtual void SetAllPartsTaken();
    // Power to 0 and both effects gone.
    virtual void Reset();
    virtual void StartApply();
    // The tool was applied at a point; counter is the object's tool-use number.
    virtual void Apply(int x, int y, int useCounter);
    virtual void TakePart(const std::string& partName);
    virtual void UntakePart(const std::string& partName);
    virtual void Update(float dt);
    virtual void ReleaseEffects();
    // Hand the values to the running and apply effects; nothing in the rooms calls them.
    virtual void DrawBack(int x, int y, int a, int b);
    virtual void DrawFront(int x, int y, int a, int b);
    virtual void LoadState(TBaseBuffer& buffer);
    virtual void LoadFromXml(const TiXmlElement* element);
    virtual void SaveState(TBaseBuffer& buffer);
    virtual int ClampMinY(int y) { return y > mMinY ? y : mMinY; }
    virtual void LoadImages();
    virtual void ReleaseImages();
    virtual void LoadFlyImage();
    virtual void ReleaseFlyImage();
    // Starts the power running down over powertime; answers its current value.
    virtual float StartEffect(float amount);
    // The id objects compare with their tool lists.
    virtual std::string GetCurrentId();
    // The use state, for trace lines only.
    virtual int GetUseState() { return 0; }

    // The picture whose rectangle is the tool's view over ghost and infrared
    // objects (the ghost catcher's lens); the current hand picture by default.
    virtual StaticImage* GetLensImage() { return GetCurrentFlyImage(); }

    // Whether the next part taken completes the tool.
    bool AreAllPartsTaken();
    StaticImage* GetInventoryImage(const std::string& partName);
    StaticImage* GetCurrentFlyImage();
    std::pair<int, int> GetHandPoint() const;
    std::pair<int, int> GetHotPoint() const;
    const std::string& GetId() const { return mId; }

    TToolStateRecord mBaseRecord;
    bool mRecordsSuppressed = false;
    std::string mId;
    std::string mOwnerName;
    bool mGlobal = false;
    int mMaxClicks = 1;
    float mReleaseTime = 0.0f;
    bool mHideConnected = true;
    bool mAlwaysVisibleConnected = false;
    bool mScaling = true;
    std::string mWindowImageName;
    std::vector<std::string> mInventoryImageNames;
    std::vector<std::string> mFlyImageNames;
    std::vector<std::unique_ptr<StaticImage>> mFlyImages;
    std::vector<std::unique_ptr<StaticImage>> mInventoryImages;
    std::vector<std::pair<int, int>> mHotPoints;
    std::vector<std::pair<int, int>> mHandPoints;
    StaticImage mWindowImage;
    std::vector<std::string> mRtaa, mRtar, mRoaa, mRoar, mAoaa, mAoar;
    int mCurrentFlyIndex = 0;
    int mCurrentRecordIndex = 0;
    std::vector<std::unique_ptr<TToolStateRecord>> mRecords;
    int mMinY = -10000;
    float mPowerTime = 0.0f;
    IncValue mPower;
    std::string mEffectName;
    std::unique_ptr<TToolEffect> mRunningEffect;
    std::string mEffectApplyName;
    std::unique_ptr<TToolEffect> mApplyEffect;
    bool mSpecial = false;
    int mParts = 1;
    int mTakenCount = 0;
    int mWeight = 0;
    bool mImagesLoaded = false;
    bool mLoadOnStart = false;
    std::string mSound;
    std::string mSoundTake;
    // Kept with the tool's record; hit tests use the hot point instead.
    int mToolPointX = 0;
    int mToolPointY = 0;
    std::string mRoom;
    std::vector<std::string> mToolNames;
    std::vector<int> mToolValues;
    int mFurtherA = 0;
    int mFurtherB = 0;
    std::vector<std::unique_ptr<TToolPart>> mPartsList;
    int mSubPartsDraw = 0;
};

// A list of tools. The program-wide instance holds the tools of every room's
// "tools" element and the gifts objects handed over; each room may own one
// more for its "globaltools".
class TToolsManager final {
public:
    // Makes tools of a kind other than a plain one ("ghostcatcher"); a host
    // layer installs creators at start-up.
    using Creator = TKindTable<TTool>::Maker;

    TToolsManager() = default;
    TToolsManager(const TToolsManager&) = delete;
    TToolsManager& operator=(const TToolsManager&) = delete;

    static TToolsManager& Global();
    // Kind creators by "type"; a taken type or an empty creator is refused with a log line.
    static bool RegisterToolKind(const std::string& type, Creator creator);
    static void ClearToolKinds();

    // A tool of a type nobody registered (most data gives none) is a plain tool.
    std::unique_ptr<TTool> CreateTool(const std::string& type) const;
    // Reads the "tool" children of the element's "tools" child. Global tools
    // are marked program-wide and owned by ownerName; a duplicate id is dropped.
    void LoadTools(const TiXmlElement* element, bool global, const std::string& ownerName);
    // With the filter, only the global tools of that owner (none for an empty name).
    void LoadToolImages(bool filtered, const std::string& ownerName);
    void ReleaseToolImages(bool filtered, const std::string& ownerName);

    // Takes ownership of a tool.
    void AddTool(std::unique_ptr<TTool> tool);
    // Exact id, or null.
    TTool* FindTool(const std::string& id) const;
    const std::vector<std::unique_ptr<TTool>>& GetTools() const { return mTools; }
    // Deletes the tools with their textures (shutdown runs it before the renderer goes).
    void ClearTools();

    // Records a copy of a taken gift. The copy keeps no giver: the list
    // outlives the rooms whose objects gave the tools.
    void AddTakenGift(const TObjectToolGift& gift);
    const TToolGiftList& GetTakenGifts() const { return mTakenGifts; }
    void ClearTakenGifts() { mTakenGifts.clear(); }

private:
    std::vector<std::unique_ptr<TTool>> mTools;
    TToolGiftList mTakenGifts;
};
