#pragma once
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "project/Forward.h"

// The game design document of the scenario: a picture of the whole board,
// "GDD.png", and beside it a page, "GDD.htm", of the game's title and author and
// the comment of every box that has one, under the box's name.
class PDesignDocument {
public:
    PDesignDocument(const PProjectModel& project, SGraphBoard& board);

    // Writes both files into the folder, whose path ends with '\', made when
    // missing. False, with no page written, when no project is open or the picture
    // cannot be made or written; false too when the page cannot be. Each file is
    // whole or as it was.
    bool ExportGameDesignDocument(const char* folder);
    // The file the last export failed to write; empty when it wrote both, had no
    // project or could not draw the board.
    const SString& GetFailedFile() const { return m_failedFile; }
    // The page: the head, the title line, the boxes by name, the end.
    SString MakePage() const;

private:
    bool WritePicture(const SString& path);
    // Writes the bytes as the whole file; false, naming it as the failed file, when
    // it could not be written.
    bool WriteWhole(const SString& path, const SMem& bytes);

    const PProjectModel& m_project;
    SGraphBoard& m_board;
    SString m_failedFile;
};
