#pragma once
// Reading a bone's "mimics" element: containers first, then jobs. The new
// container list replaces the old one; an existing job name keeps its job.

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "game/faerie/model/FaerieMimics.h"

class TiXmlElement;

void LoadMimics(const rapidxml::xml_node<>* mimics, MimicsContainerList& containers, MimicsJobMap& jobs,
                const std::string& file);
void LoadMimics(const TiXmlElement* mimics, MimicsContainerList& containers, MimicsJobMap& jobs,
                const std::string& file);
