#pragma once
#include <functional>

#include "core/base/ID.h"
#include "core/formats/Forward.h"
#include "gui/list/Forward.h"
#include "library/Forward.h"

// What a library sheet does with one package of its kind: the package's record,
// its node of the library tree and the row of the folder holding it.
using LIBRARY_TAKER = std::function<void(const LIBRARY& record, const SJsonObj& node, ID folder)>;

// Adds below the parent a row for each folder among the library tree's nodes,
// its data the count of packages of the kind below it, and hands each package of
// the kind to the taker. Answers the count below the parent.
int AddLibraryFolders(SGuiList& tree, const SJsonArray& nodes, ID parent, int kind,
                      const LIBRARY_INDEX* index, const LIBRARY_TAKER& take);

// Removes the folder rows with no package of the kind below them, with what they
// hold, but the rows kept; then shows every row left.
void PruneLibraryFolders(SGuiList& tree, const std::function<bool(ID row)>& keep);
