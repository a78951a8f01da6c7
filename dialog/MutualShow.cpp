#include "dialog/MutualShow.h"

#include "core/formats/SJsonObj.h"
#include "core/text/SStringParser.h"
#include "project/DocumentReads.h"

namespace {
constexpr const char* kSeparators = " ,;|:.";
} // namespace

int ReadMutualShow(const SString& text, std::vector<int>& ids) {
    SStringParser parser(text);
    parser.Split(kSeparators);
    int count = 0;
    for (int i = 0; i < parser.GetCount(); i++) {
        if (const int id = parser.GetInt(i); id != 0) {
            ids.push_back(id);
            count++;
        }
    }
    return count;
}

int GetMutualShow(const SJsonObj* box, std::vector<int>& ids) {
    return ReadMutualShow(ReadString(box, "mutualShow"), ids);
}

void SetMutualShow(SJsonObj* box, const std::vector<int>& ids) {
    if (!box) return;
    SString text;
    for (size_t i = 0; i < ids.size(); i++) {
        if (i > 0) text += " ";
        text += SString(ids[i]);
    }
    box->SetString("mutualShow", text);
}
