/*
 * Holds the shared scene test helpers. A recording listener turns each callback into one line of
 * text in calls, and each bool callback returns false. Other helpers provide a fake space with
 * named pocket spaces, a fake tool, stub executers put in the global registry, and builders for
 * objects and mouse events. Tests compare the recorded strings character by character, so a format
 * change here breaks expectations such as "aobj gate by maze".
 */
#include "tests/scene/SceneTestSupport.h"

#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace scenetest {

namespace {

// Joins with commas and no spaces. An empty list gives "", and one name gives the name alone.
std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

// A null object is written as "<null>", so records stay readable when no sender is given.
std::string IdOf(const TObject* object) {
    return object != nullptr ? object->mName : "<null>";
}

std::string At(const TObjectMouseEvent& event) {
    return std::to_string(event.x) + "," + std::to_string(event.y);
}

} // namespace

// Prefixes the id with the inner space and then the outer space, giving outer.inner.id and leaving
// out empty parts. For example, id "door" with outer space "hall" and no inner space gives
// "hall.door".
std::string Ids(const std::vector<TObjectPath>& group) {
    std::string text;
    for (const auto& path : group) {
        std::string full = path.id;
        if (!path.innerSpace.empty()) {
            full = path.innerSpace + "." + full;
        }
        if (!path.outerSpace.empty()) {
            full = path.outerSpace + "." + full;
        }
        text += (text.empty() ? "" : ",") + full;
    }
    return text;
}

// std::to_string prints six decimals, and only the first 3 characters are kept. 0.5 becomes
// "0.500000" and then "0.5", while 12.25 becomes "12.".
bool RecordingListener::OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) {
    std::string names;
    for (const auto& gift : gifts) {
        names += (names.empty() ? "" : ",") + gift.name;
    }
    calls.push_back("toolstaken " + names + " by " + IdOf(sender) + " after " +
                    std::to_string(delay).substr(0, 3));
    return false;
}

bool RecordingListener::OnToolApplied(TObject* object, TTool* tool, bool flag) {
    calls.push_back("toolapplied " + IdOf(object) + " " +
                    (tool != nullptr ? tool->GetCurrentId() : "<none>") +
                    (flag ? " true" : " false"));
    return false;
}

// The call is recorded before the optional onClicked hook runs, so anything the hook records comes
// after it.
bool RecordingListener::OnObjectClicked(TObject* object) {
    calls.push_back("clicked " + IdOf(object));
    if (onClicked) {
        onClicked(object);
    }
    return false;
}

bool RecordingListener::OnRaiseFlag(const TObjectFlag& flag, TObject* sender) {
    calls.push_back("flag " + flag.name + " " + std::to_string(flag.value) + " " + flag.text +
                    " by " + IdOf(sender));
    return false;
}

bool RecordingListener::OnFlagsRaised() {
    calls.push_back("flagsraised");
    return false;
}

void RecordingListener::OnUnlockObjects(const std::vector<TObjectPath>& g) {
    calls.push_back("unlock " + Ids(g));
}
void RecordingListener::OnLockObjects(const std::vector<TObjectPath>& g) {
    calls.push_back("lock " + Ids(g));
}
void RecordingListener::OnActivateObjects(const std::vector<TObjectPath>& g) {
    calls.push_back("activate " + Ids(g));
}
void RecordingListener::OnDeactivateObjects(const std::vector<TObjectPath>& g) {
    calls.push_back("deactivate " + Ids(g));
}
void RecordingListener::OnShowObjects(const std::vector<TObjectPath>& g) {
    calls.push_back("show " + Ids(g));
}
void RecordingListener::OnHideObjects(const std::vector<TObjectPath>& g) {
    calls.push_back("hide " + Ids(g));
}
void RecordingListener::OnEffList(const std::vector<TObjectPath>& g, TObject* s) {
    calls.push_back("eff " + Ids(g) + " by " + IdOf(s));
}
void RecordingListener::OnEffsList(const std::vector<TObjectPath>& g, TObject* s) {
    calls.push_back("effs " + Ids(g) + " by " + IdOf(s));
}
void RecordingListener::OnAddTasks(const std::vector<std::string>& g, TObject* s) {
    calls.push_back("addtasks " + Join(g) + " by " + IdOf(s));
}
void RecordingListener::OnRemoveTasks(const std::vector<std::string>& g, TObject* s) {
    calls.push_back("removetasks " + Join(g) + " by " + IdOf(s));
}
void RecordingListener::OnAObjList(const std::vector<std::string>& n, TObject* s) {
    calls.push_back("aobj " + Join(n) + " by " + IdOf(s));
}
void RecordingListener::OnRObjList(const std::vector<std::string>& n, TObject* s) {
    calls.push_back("robj " + Join(n) + " by " + IdOf(s));
}
void RecordingListener::OnCObjList(const std::vector<std::string>& n, TObject* s) {
    calls.push_back("cobj " + Join(n) + " by " + IdOf(s));
}
void RecordingListener::OnObjectMouseEnter(TObject* o, const TObjectMouseEvent& e) {
    calls.push_back("enter " + IdOf(o) + " " + At(e));
}
void RecordingListener::OnObjectMouseLeave(TObject* o, const TObjectMouseEvent& e) {
    calls.push_back("leave " + IdOf(o) + " " + At(e));
}
void RecordingListener::OnObjectMouseOver(TObject* o, const TObjectMouseEvent& e) {
    calls.push_back("over " + IdOf(o) + " " + At(e));
}
void RecordingListener::OnObjectClickedAt(TObject* o, const TObjectMouseEvent& e) {
    calls.push_back("clickedat " + IdOf(o) + " " + At(e));
}
void RecordingListener::OnObjectMouseUp(TObject* o, const TObjectMouseEvent& e) {
    calls.push_back("mouseup " + IdOf(o) + " " + At(e));
}

// A linear search that returns the first pocket with that name, or nullptr when none matches.
TSceneSpace* FakeSpace::FindPocketSpace(const std::string& name) {
    for (const auto& [pocketName, pocket] : pockets) {
        if (pocketName == name) {
            return pocket;
        }
    }
    return nullptr;
}

void FakeTool::Apply(int x, int y, int useCounter) {
    calls.push_back("apply " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(useCounter));
}

// Hands the power back unchanged, so the caller's effect time equals the requested power. The
// recorded value is cut to 3 characters, like the tool delay.
float FakeTool::StartEffect(float power) {
    calls.push_back("effect " + std::to_string(power).substr(0, 3));
    return power;
}

void NamedExecuter::OnClicked(TObject* object, const TObjectMouseEvent&) {
    calls.push_back("clicked " + IdOf(object));
}
void NamedExecuter::OnMouseMove(TObject* object, const TObjectMouseEvent&) {
    calls.push_back("move " + IdOf(object));
}
void NamedExecuter::OnMouseUp(TObject* object, const TObjectMouseEvent&) {
    calls.push_back("up " + IdOf(object));
}
void NamedExecuter::Update(TObject* object, float) {
    calls.push_back("update " + IdOf(object));
    if (onUpdate) {
        onUpdate(object);
    }
}
std::string NamedExecuter::GetHintText(TObject* object, const TObjectMouseEvent&) {
    return executerName + " text for " + IdOf(object);
}

// Clearing first removes any executers registered elsewhere, so only the three stubs exist while
// this object lives. The destructor clears the registry again.
StubExecuters::StubExecuters() {
    auto& registry = TExecutersRegistry::Instance();
    registry.Clear();
    for (const char* name : {"hint", "tool", "toolaftertool"}) {
        registry.Register(name, std::make_unique<NamedExecuter>(name));
    }
}

StubExecuters::~StubExecuters() {
    TExecutersRegistry::Instance().Clear();
}

// dynamic_cast yields null for any executer that is not a NamedExecuter.
NamedExecuter* StubExecuters::Get(const std::string& name) const {
    return dynamic_cast<NamedExecuter*>(TExecutersRegistry::Instance().GetExecuter(name));
}

// Gives "" for null or for any executer that is not a NamedExecuter, so tests can compare names
// without checking the type first.
std::string ExecuterName(const TExecuter* executer) {
    const auto* named = dynamic_cast<const NamedExecuter*>(executer);
    return named != nullptr ? named->executerName : "";
}

// On a parse error the ASSERT returns from this function before LoadFromXml is called.
void LoadObject(TObject& object, const std::string& xml, const std::string& folder) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ASSERT_FALSE(document.Error()) << xml;
    object.LoadFromXml(document.RootElement(), folder);
}

std::unique_ptr<TObject> MakeObject(const std::string& xml, const std::string& folder) {
    auto object = std::make_unique<TObject>();
    LoadObject(*object, xml, folder);
    return object;
}

// Hit testing uses only the rectangle, so a box needs no graphics to be clicked.
std::unique_ptr<TObject> MakeBox(const std::string& id, float x, float y, float w, float h) {
    auto object = std::make_unique<TObject>();
    object->mName = id;
    object->mX = x;
    object->mY = y;
    object->mWidth = w;
    object->mHeight = h;
    object->mCheckOnlyBounds = true;
    return object;
}

// The button mask is set to 1 for every event built here.
TObjectMouseEvent EventAt(int x, int y, TTool* tool) {
    TObjectMouseEvent event;
    event.x = x;
    event.y = y;
    event.buttons = 1;
    event.tool = tool;
    return event;
}

} // namespace scenetest
