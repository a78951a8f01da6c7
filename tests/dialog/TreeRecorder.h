#pragma once
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"
#include "dialog/PDialogTreeHost.h"

// A host of the dialog tree that records what it is told, in order, naming boxes
// by their ids. Removed boxes are read during the call, so a box already freed
// shows under the address sanitizer.
class TreeRecorder : public PDialogTreeHost {
public:
    std::vector<std::string> calls;
    // Every box removed so far, as it was told.
    std::vector<const SJsonObj*> removed;

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    void OnModified() override { calls.push_back("Modified"); }
    void OnShowTexts(SJsonObj* box) override { calls.push_back("ShowTexts " + Name(box)); }
    void OnAddSpeaker(const SString& name) override {
        calls.push_back(std::string("AddSpeaker ") + name.GetText());
    }
    void OnRefreshSheet() override { calls.push_back("RefreshSheet"); }
    void OnRepaint() override { calls.push_back("Repaint"); }
    void OnBoxAdded(SJsonObj* box) override { calls.push_back("BoxAdded " + Name(box)); }
    void OnBoxesRemoved(const std::vector<const SJsonObj*>& boxes) override {
        std::string call = "Removed";
        for (const SJsonObj* box : boxes) {
            call += " " + Name(box);
            removed.push_back(box);
        }
        calls.push_back(call);
    }
    void OnTreeReset() override { calls.push_back("TreeReset"); }

    static std::string Name(const SJsonObj* box) {
        return box ? std::to_string(GetBoxId(box)) : "none";
    }
};
