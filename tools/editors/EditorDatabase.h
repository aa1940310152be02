#pragma once
// The files the editors keep their work in: a name a script or a layout gives
// must stay inside the working folder, and reading prefers the disk copy,
// since every save goes to disk while the engine's loader reads the packs
// first (a second save would start again from the packed copy).

#include <memory>
#include <string>

#include "foundation/XmlDocument.h"

// The disk path of a database name: a relative name, not empty, without NUL
// or a ".." part, ending in ".xml" in any case. A file that does not exist yet
// keeps its name in its resolved folder. "" with one log line for a refused
// name or a folder that does not exist.
std::string ResolveEditorDatabasePath(const std::string& name);

// The document of a database name: its disk file when one exists (read whole
// and parsed once), else through the engine's loader (packs, then disk), which
// shows its own box for a missing or broken file. Null when nothing parsed;
// a broken disk file is logged.
std::unique_ptr<Xml::TiXmlDocument> LoadDocumentDiskFirst(const std::string& name);
