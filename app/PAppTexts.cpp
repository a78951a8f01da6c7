#include "app/PApp.h"

#include "core/io/SFile.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "project/ProjectPaths.h"
#include "texts/PCsvExport.h"
#include "texts/PCsvImport.h"
#include "texts/PDesignDocument.h"
#include "texts/PDialogsHtml.h"
#include "texts/PLanguagePurge.h"

// Localisation and the design document, by the texts library.

bool PApp::ExportGameDesignDocument() {
    PPageScenario* page = GetPageScenario();
    SGraphBoard* board = page && page->GetView() ? page->GetView()->GetBoard() : nullptr;
    return board && PDesignDocument(*m_project, *board)
                        .ExportGameDesignDocument(GetProjectScenarioFolder(*m_project).GetText());
}

bool PApp::ExportDialogsHtml(const LANGUAGE& language, SFile* file) {
    return PDialogsHtml(*m_project, language).ExportDialogsHtml(file);
}

bool PApp::ExportTextsCsv(const LANGUAGE& language, SFile* file) {
    return PCsvExport(*m_project, language).ExportTextsCsv(file);
}

void PApp::ImportTextsCsv(const char* path) {
    PCsvImport(*m_project, *this).ImportTextsCsv(path);
}

bool PApp::PurgeUnusedLanguages() {
    return PLanguagePurge(*m_project).PurgeUnusedLanguages();
}
