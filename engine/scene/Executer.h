#pragma once

#include "engine/core/KindTable.h"
#include "engine/scene/ObjectRecords.h"

#include <memory>
#include <string>

class TObject;

// A named click strategy shared by every object that names it ("exe",
// "hintexe"). The registry owns the executers; objects keep plain pointers.
// Every operation is called from inside the object's own press, move, release
// or update and receives the object first.
class TExecuter {
public:
    TExecuter() = default;
    TExecuter(const TExecuter&) = delete;
    TExecuter& operator=(const TExecuter&) = delete;
    virtual ~TExecuter() = default;

    // Asked by CanUseTool with the tool's current id.
    virtual bool ReturnsTrueA(TObject* object, const std::string& toolId) {
        (void)object;
        (void)toolId;
        return true;
    }
    // Asked on every press that hits the object.
    virtual bool ReturnsTrueB(TObject* object, const TObjectMouseEvent& event) {
        (void)object;
        (void)event;
        return true;
    }
    // After a counted click / tool use.
    virtual void OnClicked(TObject* object, const TObjectMouseEvent& event) {
        (void)object;
        (void)event;
    }
    virtual void OnToolUsed(TObject* object, const TObjectMouseEvent& event) {
        (void)object;
        (void)event;
    }
    // When a move / release hits the object.
    virtual void OnMouseMove(TObject* object, const TObjectMouseEvent& event) {
        (void)object;
        (void)event;
    }
    virtual void OnMouseUp(TObject* object, const TObjectMouseEvent& event) {
        (void)object;
        (void)event;
    }
    // Every frame, from the object's update.
    virtual void Update(TObject* object, float dt) {
        (void)object;
        (void)dt;
    }
};

// The executer kind that chooses an object's hint text.
class THintExecuter : public TExecuter {
public:
    virtual std::string GetHintText(TObject* object, const TObjectMouseEvent& event) = 0;
};

// The executers by name. Kinds of strategies are registered once at start-up.
class TExecutersRegistry final {
public:
    TExecutersRegistry() = default;
    TExecutersRegistry(const TExecutersRegistry&) = delete;
    TExecutersRegistry& operator=(const TExecutersRegistry&) = delete;

    static TExecutersRegistry& Instance();

    // A second executer under a name already taken, or none, is refused with a log line.
    bool Register(const std::string& name, std::unique_ptr<TExecuter> executer);
    // The executer of that name, or null (traced to the silent debug sink).
    TExecuter* GetExecuter(const std::string& name) const;
    void Clear() { mExecuters.Clear(); }

private:
    // The executers are shared strategies: the table holds them, objects borrow them.
    TKindTable<TExecuter, std::unique_ptr<TExecuter>> mExecuters{"Executer"};
};
