/*
 * Holds inventory tools and their manager. LoadFromXml builds a tool from a <tool> element:
 * picture names, hot and hand points, per-state records and parts. Pictures are loaded and
 * released on demand, named effects from the effects registry run each frame, and progress is
 * written to a save block keyed by the tool's id. TToolsManager creates tools by registered type,
 * falling back to a plain TTool, and keeps one tool per id. It loads or releases pictures for all
 * tools or for one owner's global tools.
 */
#include "engine/scene/Tool.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/SceneSound.h"

#include <cstring>
#include <utility>

namespace {

TKindTable<TTool>& ToolKinds() {
    // A function-local static exists before the first registration call, whatever the static
    // initialisation order.
    static TKindTable<TTool> kinds("Tool type");
    return kinds;
}

std::vector<std::string> SplitList(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    SplitString(text, delimiter, out);
    return out;
}

// Image names: the folder and the name are joined as they stand, so a folder
// text must carry its own trailing "/".
std::string FolderImage(const std::string& folder, const std::string& name) {
    return folder.empty() ? "textures/" + name : folder + name;
}

// Builds a fresh effect by name and starts it. An empty or unregistered name yields null, which
// replaces, and so ends, whatever effect the caller held.
std::unique_ptr<TToolEffect> RestartEffect(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    std::unique_ptr<TToolEffect> effect = TToolEffectsRegistry::Instance().Create(name);
    if (effect) {
        effect->Start();
    }
    return effect;
}

} // namespace

TToolEffectsRegistry& TToolEffectsRegistry::Instance() {
    static TToolEffectsRegistry registry;
    return registry;
}

std::unique_ptr<TToolEffect> TToolEffectsRegistry::Create(const std::string& name) const {
    return mCreators.MakeQuietly(name);
}

TTool::TTool() {
    // Each tool starts with one hot point and one hand point at (0,0), so the point lookups have
    // an entry even before LoadFromXml.
    mPower.SetValue(1.0f);
    mHotPoints.emplace_back(0, 0);
    mHandPoints.emplace_back(0, 0);
}

TTool::~TTool() = default;

bool TTool::IsComplete() {
    // Global tools count as complete at once.
    if (mGlobal) {
        return true;
    }
    if (mPartsList.empty()) {
        // Without a parts list, completion is a count: parts="3" needs three TakePart calls.
        return mTakenCount >= mParts;
    }
    for (const auto& part : mPartsList) {
        if (!part->taken) {
            return false;
        }
    }
    return true;
}

bool TTool::AreAllPartsTaken() {
    if (mGlobal) {
        return true;
    }
    if (mPartsList.empty()) {
        // Answers whether taking one more part would complete the tool. For example, with parts 3
        // and two taken, 2+1>=3 is true. With a parts list it is simply IsComplete.
        return mTakenCount + 1 >= mParts;
    }
    return IsComplete();
}

void TTool::SetAllPartsTaken() {
    // Only the counter is set; the taken flags of a parts list stay as they are.
    mTakenCount = mParts;
}

void TTool::Reset() {
    ReleaseEffects();
    // Ends both effects and zeroes the power; nothing here restores the "power" value read from
    // XML.
    mPower.SetValue(0.0f);
}

void TTool::StartApply() {
    ScenePlaySound(mSoundTake);
    // The new effect is created and started before this assignment destroys the one it replaces.
    mRunningEffect = RestartEffect(mEffectName);
}

void TTool::Apply(int x, int y, int useCounter) {
    (void)x;
    (void)y;
    (void)useCounter;
    mApplyEffect = RestartEffect(mEffectApplyName);
    ScenePlaySound(mSound);
    DebugTrace("tool %s apply none", mId.c_str());
}

void TTool::TakePart(const std::string& partName) {
    if (!partName.empty()) {
        for (auto& part : mPartsList) {
            if (part->name == partName) {
                part->taken = true;
                break;
            }
        }
    }
    // The counter rises on every call, whether or not a part name matched or the part was already
    // taken.
    ++mTakenCount;
}

// Clears only the first matching part's flag and leaves mTakenCount unchanged.
void TTool::UntakePart(const std::string& partName) {
    for (auto& part : mPartsList) {
        if (part->name == partName) {
            part->taken = false;
            break;
        }
    }
}

void TTool::Update(float dt) {
    // With a power time, the power ramp finishing also ends the running effect. With powertime 0
    // the ramp is never advanced here.
    if (mPowerTime != 0.0f && mPower.Update(dt)) {
        mRunningEffect.reset();
    }
    // An effect whose Update returns true is finished and is freed.
    if (mRunningEffect && mRunningEffect->Update(dt)) {
        mRunningEffect.reset();
    }
    if (mApplyEffect && mApplyEffect->Update(dt)) {
        mApplyEffect.reset();
    }
}

void TTool::ReleaseEffects() {
    mRunningEffect.reset();
    mApplyEffect.reset();
}

void TTool::DrawBack(int x, int y, int a, int b) {
    if (mRunningEffect) {
        mRunningEffect->DrawEffectBack(x, y, a, b);
    }
    if (mApplyEffect) {
        mApplyEffect->DrawEffectBack(x, y, a, b);
    }
}

void TTool::DrawFront(int x, int y, int a, int b) {
    if (mRunningEffect) {
        mRunningEffect->DrawEffect(x, y, a, b);
    }
    if (mApplyEffect) {
        mApplyEffect->DrawEffect(x, y, a, b);
    }
}

float TTool::StartEffect(float amount) {
    // A positive amount ramps down to 0 (5 to 0), while a negative one ramps from 0 down to it (0
    // to -3), both over mPowerTime. The return is the ramp's value just after starting.
    if (amount > 0.0f) {
        mPower.Start(true, amount, 0.0f, mPowerTime);
    } else {
        mPower.Start(true, 0.0f, amount, mPowerTime);
    }
    if (!mEffectName.empty()) {
        mRunningEffect = RestartEffect(mEffectName);
    }
    return mPower.GetValue();
}

std::string TTool::GetCurrentId() {
    // The current record's id replaces the tool's own only while records exist, are not suppressed
    // and the index is in range.
    if (!mRecords.empty() && !mRecordsSuppressed && mCurrentRecordIndex >= 0 &&
        mCurrentRecordIndex < static_cast<int>(mRecords.size())) {
        return mRecords[static_cast<size_t>(mCurrentRecordIndex)]->id;
    }
    return mId;
}

void TTool::LoadFromXml(const TiXmlElement* element) {
    mId = GetStringAttribute(element, "id", "");
    mMaxClicks = GetIntAttribute(element, "maxclicks", 1);
    mAlwaysVisibleConnected = GetBoolAttribute(element, "alwaysvisibleconnected", false);
    mHideConnected = GetBoolAttribute(element, "hideconnected", true);
    mParts = GetIntAttribute(element, "parts", 1);
    mScaling = GetBoolAttribute(element, "scaling", true);
    mPower.SetValue(GetFloatAttribute(element, "power", 1.0f));
    mPowerTime = GetFloatAttribute(element, "powertime", 0.0f);
    mEffectName = GetStringAttribute(element, "effect", "");
    mEffectApplyName = GetStringAttribute(element, "effectapply", "");
    mReleaseTime = GetFloatAttribute(element, "releasetime", 0.0f);
    mSpecial = GetBoolAttribute(element, "special", false);
    mBaseRecord.param1 = GetStringAttribute(element, "param1", "");
    mBaseRecord.param2 = GetStringAttribute(element, "param2", "");
    mBaseRecord.param3 = GetStringAttribute(element, "param3", "");
    mWeight = GetIntAttribute(element, "weight", 0);
    mMinY = GetIntAttribute(element, "miny", -10000);
    mLoadOnStart = GetBoolAttribute(element, "loadonstart", false);
    mSound = GetStringAttribute(element, "sound", "");
    mSoundTake = GetStringAttribute(element, "soundtake", "");
    GetStringListAttribute(element, "rtaa", ',', mRtaa);
    GetStringListAttribute(element, "rtar", ',', mRtar);
    GetStringListAttribute(element, "roaa", ',', mRoaa);
    GetStringListAttribute(element, "roar", ',', mRoar);
    GetStringListAttribute(element, "aoaa", ',', mAoaa);
    GetStringListAttribute(element, "aoar", ',', mAoar);

    std::string folder = GetStringAttribute(element, "folder", "");
    // The folder becomes "textures/tools/<folder>" with no trailing separator, so names joined to
    // it need their own leading "/".
    if (!folder.empty()) {
        folder = "textures/tools/" + folder;
    }
    const std::string img = GetStringAttribute(element, "img", "");
    // For example, folder="key" with no img gives "textures/tools/key/wnd". With neither attribute
    // there is no window picture.
    mWindowImageName = img.empty() ? folder + "/wnd" : folder + img;
    if (img.empty() && folder.empty()) {
        mWindowImageName.clear();
    }

    // An empty entry (or an empty list) stands for the folder's "inv" picture.
    mInventoryImageNames.clear();
    std::vector<std::string> pieces;
    const std::string invText = GetStringAttribute(element, "imginv", "");
    // Splits on commas by hand, keeping empty pieces, so "a,,b" gives three trimmed pieces.
    const char* cursor = invText.c_str();
    while (true) {
        const char* comma = strchr(cursor, ',');
        pieces.push_back(TrimSpaces(comma ? std::string(cursor, comma) : std::string(cursor)));
        if (!comma) {
            break;
        }
        cursor = comma + 1;
    }
    for (const std::string& entry : pieces) {
        if (!entry.empty()) {
            mInventoryImageNames.push_back(folder + entry);
        } else {
            // An empty entry becomes the folder's "inv" picture, or stays an empty name when there
            // is no folder.
            mInventoryImageNames.push_back(folder.empty() ? std::string() : folder + "/inv");
        }
    }
    // An empty attribute has already produced one default name above; this pins the list to
    // exactly that one entry.
    if (invText.empty()) {
        mInventoryImageNames.assign(1, folder.empty() ? std::string() : folder + "/inv");
    }

    mFlyImageNames.clear();
    // Fly pictures go through FolderImage, so with no folder they fall back to "textures/".
    for (const std::string& entry : SplitList(GetStringAttribute(element, "imgfly", ""), ',')) {
        mFlyImageNames.push_back(FolderImage(folder, entry));
    }
    // The tool's own point is entry 0, and each <tool> child below appends one, so each list holds
    // 1 + record count entries.
    mHotPoints.assign(1, {GetIntAttribute(element, "hx", 0), GetIntAttribute(element, "hy", 0)});
    mHandPoints.assign(
        1, {GetIntAttribute(element, "handx", 0), GetIntAttribute(element, "handy", 0)});

    mRecords.clear();
    // Child <tool> elements are state records. Their pictures are named directly under
    // "textures/", not under the folder, and their inventory and fly pictures are appended to the
    // tool's own lists.
    for (const TiXmlElement* child = element ? element->FirstChildElement("tool") : nullptr; child;
         child = child->NextSiblingElement("tool")) {
        auto record = std::make_unique<TToolStateRecord>();
        record->id = GetStringAttribute(child, "id", "");
        record->param1 = GetStringAttribute(child, "param1", "");
        record->param2 = GetStringAttribute(child, "param2", "");
        record->param3 = GetStringAttribute(child, "param3", "");
        const std::string recordImage = GetStringAttribute(child, "img", "");
        if (!recordImage.empty()) {
            record->imageName = "textures/" + recordImage;
        }
        const std::string inv = GetStringAttribute(child, "imginv", "");
        if (!inv.empty()) {
            mInventoryImageNames.push_back("textures/" + inv);
        }
        const std::string fly = GetStringAttribute(child, "imgfly", "");
        if (!fly.empty()) {
            mFlyImageNames.push_back("textures/" + fly);
        }
        mHotPoints.emplace_back(GetIntAttribute(child, "hx", 0), GetIntAttribute(child, "hy", 0));
        mHandPoints.emplace_back(GetIntAttribute(child, "handx", 0),
                                 GetIntAttribute(child, "handy", 0));
        mRecords.push_back(std::move(record));
    }
    // Only empty image holders are made here; LoadImages fills them later, matching each holder to
    // a name by index.
    mFlyImages.clear();
    for (size_t i = 0; i < mFlyImageNames.size(); ++i) {
        mFlyImages.push_back(std::make_unique<StaticImage>());
    }
    mInventoryImages.clear();
    for (size_t i = 0; i < mInventoryImageNames.size(); ++i) {
        mInventoryImages.push_back(std::make_unique<StaticImage>());
    }
    mCurrentFlyIndex = 0;

    mRoom = GetStringAttribute(element, "room", "");
    GetStringListAttribute(element, "tool", ',', mToolNames);
    mToolValues.assign(mToolNames.size(), 0);
    // A nonzero value makes GetInventoryImage pick part pictures by taken count rather than by
    // part name.
    mSubPartsDraw = GetIntAttribute(element, "subpurtsdraw", 0);

    mPartsList.clear();
    // Each ';'-separated entry must be "name,first,second", and entries with any other field count
    // are skipped. Part pictures are loaded here at once, unlike the tool's other pictures.
    for (const std::string& piece : SplitList(GetStringAttribute(element, "subtools", ""), ';')) {
        std::vector<std::string> values = SplitList(piece, ',');
        if (values.size() != 3) {
            continue;
        }
        auto part = std::make_unique<TToolPart>();
        part->name = values[0];
        part->firstImage.Load(FolderImage(folder, values[1]));
        part->secondImage.Load(FolderImage(folder, values[2]));
        mPartsList.push_back(std::move(part));
    }
}

void TTool::SaveState(TBaseBuffer& buffer) {
    // The block is keyed by "tool"+id, and the parts' flags follow in list order, so LoadState
    // needs the same "subtools" list to stay in step.
    buffer.BeginWriteBlock("tool" + mId);
    buffer.WriteBool(mRecordsSuppressed);
    buffer.WriteInt(mCurrentRecordIndex);
    buffer.WriteInt(mTakenCount);
    buffer.WriteInt(mMaxClicks);
    buffer.WriteInt(mFurtherA);
    buffer.WriteInt(mFurtherB);
    for (const auto& part : mPartsList) {
        buffer.WriteBool(part->taken);
    }
}

void TTool::LoadState(TBaseBuffer& buffer) {
    buffer.BeginReadBlock("tool" + mId);
    // Each flag written by WriteBool is read back as a byte, nonzero meaning true.
    mRecordsSuppressed = buffer.ReadByte() != 0;
    mCurrentRecordIndex = buffer.ReadInt();
    mTakenCount = buffer.ReadInt();
    mMaxClicks = buffer.ReadInt();
    mFurtherA = buffer.ReadInt();
    mFurtherB = buffer.ReadInt();
    for (auto& part : mPartsList) {
        part->taken = buffer.ReadByte() != 0;
    }
}

void TTool::LoadImages() {
    // Loads only once; later calls do nothing until ReleaseImages clears the flag.
    if (mImagesLoaded) {
        return;
    }
    for (size_t i = 0; i < mFlyImages.size() && i < mFlyImageNames.size(); ++i) {
        mFlyImages[i]->Load(mFlyImageNames[i]);
    }
    for (size_t i = 0; i < mInventoryImages.size() && i < mInventoryImageNames.size(); ++i) {
        mInventoryImages[i]->Load(mInventoryImageNames[i]);
    }
    for (auto& record : mRecords) {
        record->image.Load(record->imageName);
    }
    for (auto& part : mPartsList) {
        // Part pictures reload from the names they were first loaded with, so a release followed
        // by a load restores them.
        part->firstImage.Load(part->firstImage.GetImageName());
        part->secondImage.Load(part->secondImage.GetImageName());
    }
    mImagesLoaded = true;
}

void TTool::ReleaseImages() {
    for (auto& image : mFlyImages) {
        image->Release();
    }
    for (auto& image : mInventoryImages) {
        image->Release();
    }
    for (auto& record : mRecords) {
        record->image.Release();
    }
    for (auto& part : mPartsList) {
        part->firstImage.Release();
        part->secondImage.Release();
    }
    mImagesLoaded = false;
}

void TTool::LoadFlyImage() {
    // An empty window picture name loads nothing.
    if (!mWindowImageName.empty()) {
        mWindowImage.Load(mWindowImageName);
    }
}

void TTool::ReleaseFlyImage() {
    mWindowImage.Release();
}

StaticImage* TTool::GetInventoryImage(const std::string& partName) {
    // Part pictures are considered when a part is named or the tool has parts; otherwise the
    // counted inventory picture below is used.
    if (!partName.empty() || !mPartsList.empty()) {
        if (mSubPartsDraw != 0) {
            // No part taken yet (or more taken than listed) falls back to the
            // first inventory picture below.
            const int index = mTakenCount - 1;
            if (index >= 0 && index < static_cast<int>(mPartsList.size())) {
                return &mPartsList[static_cast<size_t>(index)]->secondImage;
            }
        } else {
            for (auto& part : mPartsList) {
                if (part->name == partName) {
                    return &part->secondImage;
                }
            }
        }
    }
    if (mInventoryImages.empty()) {
        return nullptr;
    }
    // The counted inventory picture uses taken count minus 1. For example, 2 taken with 3 pictures
    // gives the second; 0 taken, or more taken than pictures, gives the first.
    const int index = mTakenCount - 1;
    if (index < 0 || index >= static_cast<int>(mInventoryImages.size())) {
        return mInventoryImages.front().get();
    }
    return mInventoryImages[static_cast<size_t>(index)].get();
}

StaticImage* TTool::GetCurrentFlyImage() {
    // Falls back to the inventory picture when there are no fly pictures or the index has no
    // holder.
    if (!mFlyImageNames.empty() && mCurrentFlyIndex >= 0 &&
        mCurrentFlyIndex < static_cast<int>(mFlyImages.size())) {
        return mFlyImages[static_cast<size_t>(mCurrentFlyIndex)].get();
    }
    return GetInventoryImage("");
}

namespace {

// The point of the current fly picture; an index past the points (more fly
// pictures than state records) takes the last point rather than reading past it.
std::pair<int, int> PointFor(const std::vector<std::pair<int, int>>& points, bool hasFly,
                             bool suppressed, int index) {
    if (points.empty()) {
        return {0, 0};
    }
    // Without fly pictures, or with records suppressed, the tool's own point (entry 0) is used.
    if (!hasFly || suppressed) {
        return points.front();
    }
    if (index < 0) {
        return points.front();
    }
    if (index >= static_cast<int>(points.size())) {
        return points.back();
    }
    return points[static_cast<size_t>(index)];
}

} // namespace

std::pair<int, int> TTool::GetHandPoint() const {
    return PointFor(mHandPoints, !mFlyImageNames.empty(), mRecordsSuppressed, mCurrentFlyIndex);
}

std::pair<int, int> TTool::GetHotPoint() const {
    return PointFor(mHotPoints, !mFlyImageNames.empty(), mRecordsSuppressed, mCurrentFlyIndex);
}

TToolsManager& TToolsManager::Global() {
    static TToolsManager manager;
    return manager;
}

bool TToolsManager::RegisterToolKind(const std::string& type, Creator creator) {
    return ToolKinds().Register(type, std::move(creator));
}

void TToolsManager::ClearToolKinds() {
    ToolKinds().Clear();
}

std::unique_ptr<TTool> TToolsManager::CreateTool(const std::string& type) const {
    std::unique_ptr<TTool> tool = ToolKinds().MakeQuietly(type);
    // An unregistered or empty type gives a plain TTool, so every <tool> element yields a tool.
    return tool ? std::move(tool) : std::make_unique<TTool>();
}

void TToolsManager::LoadTools(const TiXmlElement* element, bool global,
                              const std::string& ownerName) {
    const TiXmlElement* tools = element ? element->FirstChildElement("tools") : nullptr;
    if (!tools) {
        return;
    }
    for (const TiXmlElement* child = tools->FirstChildElement("tool"); child;
         child = child->NextSiblingElement("tool")) {
        const std::string type = GetStringAttribute(child, "type", "");
        std::unique_ptr<TTool> tool = CreateTool(type);
        tool->LoadFromXml(child);
        // Global tools record their owner so the filtered image load and release can select them.
        if (global) {
            tool->mGlobal = true;
            tool->mOwnerName = ownerName;
        }
        // The first tool loaded with an id wins, and later ones are traced and dropped. FindTool
        // is a linear search, so loading n tools costs up to n² comparisons.
        if (FindTool(tool->mId)) {
            DebugTrace("Duplicated tool %s", tool->mId.c_str());
            continue;
        }
        mTools.push_back(std::move(tool));
    }
}

void TToolsManager::LoadToolImages(bool filtered, const std::string& ownerName) {
    // A filtered call with no owner name touches no tool.
    if (filtered && ownerName.empty()) {
        return;
    }
    for (auto& tool : mTools) {
        if (!filtered || (tool->mGlobal && tool->mOwnerName == ownerName)) {
            tool->LoadImages();
        }
    }
}

void TToolsManager::ReleaseToolImages(bool filtered, const std::string& ownerName) {
    if (filtered && ownerName.empty()) {
        return;
    }
    for (auto& tool : mTools) {
        if (!filtered || (tool->mGlobal && tool->mOwnerName == ownerName)) {
            tool->ReleaseImages();
        }
    }
}

void TToolsManager::AddTool(std::unique_ptr<TTool> tool) {
    // Null is ignored, and unlike in LoadTools an id already held is not checked.
    if (tool) {
        mTools.push_back(std::move(tool));
    }
}

TTool* TToolsManager::FindTool(const std::string& id) const {
    for (const auto& tool : mTools) {
        // Returns the first match, so an empty id finds a tool loaded without an "id" attribute.
        if (tool->mId == id) {
            return tool.get();
        }
    }
    return nullptr;
}

void TToolsManager::ClearTools() {
    mTools.clear();
}

void TToolsManager::AddTakenGift(const TObjectToolGift& gift) {
    TObjectToolGift copy = gift;
    // The stored copy drops its giver pointer, so kept gifts hold no pointer to the object that
    // gave them.
    copy.giver = nullptr;
    mTakenGifts.push_back(std::move(copy));
}
