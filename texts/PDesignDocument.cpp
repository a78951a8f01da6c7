#include "texts/PDesignDocument.h"

#include <vector>

#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"
#include "texts/TextForms.h"

namespace {

// Takes the view's own background.
constexpr uint32_t kBoardBackground = 0xFF000000;
constexpr const char* kHead = "<html>\r\n"
                              "<head><meta charset=\"utf-8\"><style type=\"text/css\">td { "
                              "font-size: 12pt; }</style></head>\r\n"
                              "<body face=\"Verdana\"><font style=\"font-size: 10pt\">\r\n";
constexpr const char* kEnd = "</body></html>\r\n";

} // namespace

PDesignDocument::PDesignDocument(const PProjectModel& project, SGraphBoard& board)
    : m_project(project), m_board(board) {}

bool PDesignDocument::ExportGameDesignDocument(const char* folder) {
    m_failedFile = SString();
    if (!m_project.IsProjectOpen()) return false;
    const SString base(folder);
    // A project that travelled without its empty folders lacks this one.
    SDisk disk;
    disk.CreateFolder(base.GetText());
    if (!WritePicture(base + "GDD.png")) return false;
    const SString page = MakePage();
    SMem bytes;
    bytes.WriteData(page.GetText(), page.GetLength());
    return WriteWhole(base + "GDD.htm", bytes);
}

bool PDesignDocument::WritePicture(const SString& path) {
    SImage image;
    SMem png;
    return m_board.RenderImage(image, kBoardBackground) &&
           image.SavePng(&png, nullptr, /*grey=*/false) && WriteWhole(path, png);
}

bool PDesignDocument::WriteWhole(const SString& path, const SMem& bytes) {
    if (bytes.SaveFile(path.GetText(), /*followLinks=*/true)) return true;
    m_failedFile = path;
    return false;
}

SString PDesignDocument::MakePage() const {
    // Names in the case-sensitive order, each pointing at its comment.
    SStringArray names;
    std::vector<SString> comments;
    for (int i = 0; i < m_board.GetBoxCount(); i++) {
        const SGraphBox* box = m_board.GetBox(i);
        if (!box || box->comment.IsEmpty()) continue;
        SString comment = box->comment;
        comment.ToUtf8();
        SString escaped = EscapeHtml(comment);
        escaped.Replace("\r\n", "<br>", /*wholeWord=*/false);
        const int at = names.AddSorted(box->name.GetText());
        names[at]->SetTag(0, int(comments.size()));
        comments.push_back(escaped);
    }
    SString page(kHead);
    page.Append("<center><font style=\"font-size: 20pt\"><b>");
    page.Append(EscapeHtml(m_project.GetGameTitle()));
    page.Append("</b></font><br><font style=\"font-size: 16pt\"><b>");
    page.Append(EscapeHtml(m_project.GetGameAuthor().ToUtf8()));
    page.Append("</b></font></center><br><br><br>\r\n");
    for (int i = 0; i < names.GetCount(); i++) {
        SString name = names.GetAt(i);
        page.Append("<font style=\"font-size: 16pt\"><b>");
        page.Append(EscapeHtml(name.ToUtf8()));
        page.Append(
            "</b></font><br><hr>\r\n<table border=\"0\" cellspacing=\"4\" cellpadding=\"4\">\r\n");
        page.Append("<tr><td valign=\"top\">");
        page.Append(comments[size_t(names.GetAt(i).GetTag(0))]);
        page.Append("</td></tr>\r\n</table><br>\r\n");
    }
    page.Append(kEnd);
    return page;
}
