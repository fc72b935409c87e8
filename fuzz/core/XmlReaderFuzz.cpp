/*
 * Parses the input as XML and walks every element from the root down, calling each attribute
 * reader on every attribute and the text reader on each element, then asks for the root's place.
 */
#include "engine/core/XmlReader.h"
#include "fuzz/support/FuzzSupport.h"

#include <vector>

namespace {

// Every reader over every attribute of the element and its descendants.
void ReadAll(const TiXmlElement* element, int depth) {
    // The depth cap of 64 bounds the recursion: at that depth the loop test fails, so those
    // elements and their siblings are skipped.
    for (; element && depth < 64; element = element->NextSiblingElement()) {
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            const char* name = a->Name();
            (void)GetBoolAttribute(element, name, false);
            (void)GetIntAttribute(element, name, 0, "alt");
            (void)GetFloatAttribute(element, name, 0.0f);
            float rgba[4];
            (void)GetColorAttributeRgba(element, name, rgba);
            int four[4] = {0, 0, 0, 0};
            (void)GetFourIntsAttribute(element, name, four);
            (void)GetFourIntsAttribute(element, name, four, ", ");
            // Fresh lists for each attribute, so every reader starts from an empty output.
            std::vector<std::string> strings;
            GetStringListAttribute(element, name, ';', strings);
            std::vector<std::pair<int, int>> ints;
            GetIntPairListAttribute(element, name, ints);
            std::vector<std::pair<float, float>> floats;
            GetFloatPairListAttribute(element, name, floats);
            std::vector<float> list;
            GetFloatListAttribute(element, name, list);
        }
        (void)GetElementText(element);
        ReadAll(element->FirstChildElement(), depth + 1);
    }
}

} // namespace

// Any XML file through TXmlFile and the attribute readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("fuzz.xml", data, size);
    TXmlFile file("fuzz.xml");
    // A file that fails to parse gives a null root, which ends the walk at once because the loop
    // tests the element first.
    ReadAll(file.Root(), 0);
    (void)file.Place(file.Root());
    return 0;
}
