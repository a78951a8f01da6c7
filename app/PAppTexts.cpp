#include "app/PApp.h"

#include "builder/BuildValues.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "project/ProjectPaths.h"
#include "texts/PCsvExport.h"
#include "texts/PCsvImport.h"
#include "texts/PDesignDocument.h"
#include "texts/PDialogsHtml.h"
#include "texts/PLanguagePurge.h"

namespace {

constexpr const char* kScenarioExportFailed = "Cannot export the scenario: ";
constexpr const char* kBoardNotDrawn =
    "the board could not be drawn as one picture; bring its boxes closer together.";

} // namespace

// Localisation and the design document, by the texts library.

bool PApp::ExportGameDesignDocument() {
    PPageScenario* page = GetPageScenario();
    SGraphBoard* board = page && page->GetView() ? page->GetView()->GetBoard() : nullptr;
    if (!board || !m_project->IsProjectOpen()) return false;
    PDesignDocument document(*m_project, *board);
    if (document.ExportGameDesignDocument(GetProjectScenarioFolder(*m_project).GetText()))
        return true;
    const SString& file = document.GetFailedFile();
    ShowMessage((SString(kScenarioExportFailed) +
                 (file.IsEmpty() ? SString(kBoardNotDrawn) : ShownPath(file) + kNotWrittenText))
                    .GetText());
    return false;
}

bool PApp::ExportDialogsHtml(const LANGUAGE& language, SStream* stream) {
    return PDialogsHtml(*m_project, language).ExportDialogsHtml(stream);
}

bool PApp::ExportTextsCsv(const LANGUAGE& language, SStream* stream) {
    return PCsvExport(*m_project, language).ExportTextsCsv(stream);
}

void PApp::ImportTextsCsv(const char* path) {
    PCsvImport(*m_project, *this).ImportTextsCsv(path);
}

bool PApp::PurgeUnusedLanguages() {
    return PLanguagePurge(*m_project).PurgeUnusedLanguages();
}
