/*
 * Writes the generated project once as text, copies and rewinds it, then parses the same bytes
 * with each of three JSON libraries.
 */
#include "Project.h"

#include "ProjectGenerator.h"

Project::Project() {
    MakeProject()->Write(&text, 0, SJsonItem::SkipEmpty | SJsonItem::DeepEmpty);
    copy.assign(reinterpret_cast<const char*>(text.GetBuffer()), size_t(text.GetSize()));
    text.Rewind();
    document.Read(&text, -1);
    rapid.Parse(copy.c_str(), copy.size());
    nlohmann = nlohmann::json::parse(copy);
}

Project& GetProject() {
    static Project project;
    return project;
}
