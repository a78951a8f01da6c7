#pragma once
// The project page in the page stack of an offscreen main window, over a project
// file each input replaces, and an input split at its first zero into the
// document and a tail: what the project page targets share.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "FuzzProjectFile.h"
#include "common/QuietShell.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SString.h"
#include "editors/project/PPageProject.h"
#include "gui/core/SGuiCell.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

// Larger inputs only make the page slower, not its paths different.
inline constexpr size_t kFuzzMostPageInput = 1 << 14;

// The input's bytes up to the first zero and those after it (none without a zero).
struct FUZZPAGEINPUT {
    std::string document;
    std::string tail;
};

inline FUZZPAGEINPUT SplitPageInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    return {input.substr(0, split), split == std::string::npos ? "" : input.substr(split + 1)};
}

// The main window with the project page in its page stack.
class FuzzProjectWindow : public SGui {
public:
    static constexpr int kPageStackCell = 1;

    PPageProject* page = nullptr;
    SGuiPage* GetPage(SGuiCell* pagesCell, int pageIndex) override {
        return pagesCell && pagesCell->id == kPageStackCell && pageIndex == 0 ? page : nullptr;
    }
};

// The application as the page sees it: the host answers the page's questions.
template <class Host = PProjectHost> class FuzzProjectShell : public QuietShell {
public:
    PProjectModel& GetProject() override { return answering; }
    SGui& GetMainWindow() override { return main; }
    bool ConfirmDelete(const char*, const char*) override { return confirmDeletes; }

    Host answeringHost;
    PProjectModel answering{answeringHost};
    FuzzProjectWindow main;
    bool confirmDeletes = false;
};

template <class Host = PProjectHost> class FuzzProjectPage {
public:
    static constexpr int kMainLayout = 200;

    explicit FuzzProjectPage(const char* name) : file{name} {
        StartFuzzFramework();
        shell.main.page = &page;
        SMem text("BINARY", kMainLayout);
        SJsonObj layout;
        if (!layout.Read(&text, -1) || !shell.main.CreateFromJson(&layout, nullptr, 0, false))
            std::abort();
    }

    // The document as the project file, opened and shown on the page; false
    // where the project does not open.
    bool Open(const std::string& document) {
        if (!file.Open(shell.answering, reinterpret_cast<const uint8_t*>(document.data()),
                       document.size()))
            return false;
        page.OnProjectOpen();
        return true;
    }
    // The input's document opened on the page, and its tail up to a zero as the
    // text of the edits; false where the input is too large or does not open.
    bool OpenInput(const uint8_t* data, size_t size, SString& tail) {
        if (size > kFuzzMostPageInput) return false;
        const FUZZPAGEINPUT input = SplitPageInput(data, size);
        tail = input.tail.c_str();
        return Open(input.document);
    }
    void CheckDocumentReads() {
        SJsonObj again;
        FuzzCheck(again.Parse(shell.answering.GetProjectDocument().ToString(0).GetText(), nullptr),
                  "the document reads again");
    }
    void Close() {
        page.OnProjectClose();
        shell.answering.CloseProject();
    }

    FuzzProjectShell<Host> shell;
    PPageProject page{shell.answering.GetVocabulary()};
    FuzzProjectFile file;
};
