#include "engine/core/XmlReader.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectKindsSupport.h"

namespace {

// The kinds this layer builds beside the plain object; each reads more of the element.
const char* const kKinds[] = {
    "",          "cadrobj",          "particle",    "sound_obj",        "dialog_obj",
    "hidden",    "switcher",         "doublescore", "labyrinth_object", "cloud",
    "morph_obj", "double_morph_obj", "morph_obj2"};

} // namespace

// A scene object list, as a space reads it: every <object> loaded into every
// kind of this layer, its state saved and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterSceneObjectKinds(TObjectFactory::Instance());
        return true;
    }();
    (void)registered;
    korvfuzz::WriteInput("scene/fuzz.xml", data, size);
    TXmlFile file("scene/fuzz.xml");
    korvfuzz::RunObjectKinds(file.Root(), TObjectFactory::Instance(), kKinds, [](TObject&) {});
    return 0;
}
