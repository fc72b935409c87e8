#pragma once

#include "engine/core/XmlReader.h"
#include "engine/graphics/StaticImage.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// The pictures an object keeps one of per "img" child of its element, in
// element order, and loads and releases with its own graphics.

// Replaces the list with one picture per "img" child, read with the folder in front.
template <class Picture>
void ReadPictureList(const TiXmlElement* element, const std::string& folder,
                     std::vector<std::unique_ptr<Picture>>& pictures) {
    pictures.clear();
    std::vector<TiXmlElement*> images;
    GetChildElements(element, "img", images);
    for (const TiXmlElement* image : images) {
        auto picture = std::make_unique<Picture>();
        LoadSpriteFromXml(image, picture.get(), folder);
        pictures.push_back(std::move(picture));
    }
}

template <class Picture> void LoadPictureList(std::vector<std::unique_ptr<Picture>>& pictures) {
    for (auto& picture : pictures) {
        picture->Load(picture->mImageName);
    }
}

template <class Picture> void ReleasePictureList(std::vector<std::unique_ptr<Picture>>& pictures) {
    for (auto& picture : pictures) {
        picture->Release();
    }
}
