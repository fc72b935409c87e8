#include "engine/core/XmlReader.h"
#include "engine/objects/GhostCatcherTool.h"
#include "engine/objects/ObjectKinds.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectKindsSupport.h"

#include <tinyxml.h>

namespace {

const char* const kKinds[] = {"video", "finish_video_wrapper", "ghost", "infrared"};

} // namespace

// A list of movie objects and catcher tools, as a room reads them: every
// <object> loaded into every kind of this layer, run for a few updates, its
// state saved and read back; every <tool> loaded, applied and updated. The
// movie names are replaced by one that does not exist, so no file the input
// names is read (the movie reader has a target of its own).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TBaseObjectFactory factory;
    static const bool registered = [] {
        RegisterObjectKinds(factory);
        return true;
    }();
    (void)registered;
    korvfuzz::WriteInput("scene/fuzz.xml", data, size);
    TXmlFile file("scene/fuzz.xml");
    korvfuzz::RunObjectKinds(file.Root(), factory, kKinds, [](TObject& object) {
        object.mTextureName = "fuzz_missing.ogv";
        object.ActivateAt(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            object.Update(0.5f);
        }
    });
    const TiXmlElement* tools = file.Root() ? file.Root()->FirstChildElement("tools") : nullptr;
    for (const TiXmlElement* tool = tools ? tools->FirstChildElement("tool") : nullptr; tool;
         tool = tool->NextSiblingElement("tool")) {
        TGhostCatcherTool catcher;
        catcher.LoadFromXml(tool);
        catcher.mMovie.mTextureName = "fuzz_missing.ogv";
        catcher.Apply(100, 100, 0);
        catcher.SetCatchProgress(0.5f);
        catcher.Update(0.25f);
        catcher.StartApply();
    }
    return 0;
}
