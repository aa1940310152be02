/*
 * Parses a picture file and turns its "picture" elements into items. The constructor fills the
 * texture table and the group titles and stops at the first picture; ReadPictureItems then walks
 * on with NextPicture until the element is null. That uses up the position, so a second read of
 * the same PictureFile yields nothing. The elements belong to document_ and are valid only while
 * the PictureFile lives.
 */
#include "game/cardgames/HoPictureFile.h"

#include <vector>

#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "gui/TText.h"
#include "render/ResourceManagerImpl.h"

namespace Ho {

namespace {

std::string TextOrValue(const std::string& value)
{
    if (!value.empty() && Core::resourceManager.HasText(value))
        return Core::resourceManager.GetText(value).ToString();
    return value;
}

}  // namespace

PictureFile::PictureFile(const std::string& fileName) : fileName_(fileName)
{
    document_ = Xml::LoadDocument(fileName);
    const TiXmlElement* root = document_ ? document_->RootElement() : nullptr;
    loaded_ = root != nullptr && !document_->Error();
    // The tables stay empty and picture_ null, so ReadPictureItems returns an empty list.
    if (!loaded_)
        return;
    // Any root name: its children hold the tables.
    const TiXmlElement* resources = root->FirstChildElement("Resources");
    // Of entries with the same id the last one wins.
    for (const TiXmlElement* e = resources ? resources->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        textures_[Xml::ReadString(e, "id")] = Xml::ReadString(e, "path");

    const TiXmlElement* objects = root->FirstChildElement("objects");
    picture_ = objects ? objects->FirstChildElement("picture") : nullptr;

    const TiXmlElement* groups = root->FirstChildElement("groups");
    for (const TiXmlElement* g = groups ? groups->FirstChildElement("group") : nullptr; g;
         g = g->NextSiblingElement("group")) {
        std::vector<std::string> lines;
        for (const TiXmlElement* n = g->FirstChildElement("numeral"); n; n = n->NextSiblingElement("numeral"))
            lines.push_back(TextOrValue(Xml::ReadString(n, "value")));
        // Each "numeral" becomes one line of the title. Unlike the texture table, emplace keeps
        // the first of two groups with the same name.
        groupTitles_.emplace(Xml::ReadString(g, "name"), std::make_shared<Title>(std::move(lines)));
    }
}

// Defined here, where the document type is complete for unique_ptr.
PictureFile::~PictureFile() = default;

std::string PictureFile::GetTexturePath()
{
    if (!picture_)
        return std::string();
    return textures_[Xml::ReadString(picture_, "textureId")];
}

void PictureFile::NextPicture()
{
    if (picture_)
        picture_ = picture_->NextSiblingElement("picture");
}

}  // namespace Ho

#include "foundation/Log.h"
#include "game/cardgames/HoItem.h"

namespace Ho {

std::vector<std::unique_ptr<Item>> ReadPictureItems(PictureFile& file)
{
    std::vector<std::unique_ptr<Item>> items;
    std::string firstMissing;
    int clampedAlphas = 0;
    for (; file.GetPicture(); file.NextPicture()) {
        const std::string path = file.GetTexturePath();
        std::string missing;
        bool clamped = false;
        items.push_back(std::make_unique<Item>(path, file.GetPicture(), &missing, &clamped));
        // Keeps only the first gap of the whole file, while clamped alphas are all counted.
        if (firstMissing.empty() && !missing.empty())
            firstMissing = missing;
        if (clamped)
            ++clampedAlphas;
    }
    if (!firstMissing.empty() || clampedAlphas > 0) {
        // With both troubles the line ends, for example: a picture lacks "angle"; 2 "alpha"
        // outside 0 .. 255 clamped.
        std::string line = "PictureFile: \"" + file.GetFileName() + "\":";
        if (!firstMissing.empty())
            line += " a picture lacks \"" + firstMissing + "\"";
        if (clampedAlphas > 0)
            line += std::string(firstMissing.empty() ? "" : ";") + " " + std::to_string(clampedAlphas) +
                    " \"alpha\" outside 0 .. 255 clamped";
        Log::Instance().WriteError(line);
    }
    return items;
}

}  // namespace Ho
