/*
 * Runs a timeline model on JSON text, with a host that answers from plain fields and records what
 * the model shows. SetUp gives the model its project and view width before Open parses the text
 * and loads it. Saved writes the model back into that same object and returns its text, so a test
 * can compare before and after.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/PProjectModel.h"
#include "scene/PTimelineHost.h"
#include "scene/PTimelineModel.h"

// A page around a timeline model: the built-in languages, shot items by id, and
// what the model showed.
class RecordingTimelineHost : public PTimelineHost {
public:
    struct CAMERA {
        int x;
        int y;
        int width;
    };

    const PProjectModel* GetProject() override { return project; }
    float GetGameAspect() override { return aspect; }
    // An id missing from the map returns false and leaves the outputs untouched; tests fill the
    // map to make shots resolve.
    bool FindShotItem(int id, int& x, int& y, int& width) override {
        auto found = items.find(id);
        if (found == items.end()) return false;
        x = found->second.x;
        y = found->second.y;
        width = found->second.width;
        return true;
    }
    void ShowTime(int time) override { shownTime = time; }
    void ShowTitleText(const SString& text) override { titleText = text.GetText(); }
    void SetModified() override { modified = true; }

    const PProjectModel* project = nullptr;
    float aspect = 2.0f;
    std::map<int, CAMERA> items;
    int shownTime = -1;
    std::string titleText;
    bool modified = false;
};

// A timeline object parsed from text, opened in a model.
class TimelineFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        host.project = &project;
        model.viewWidth = kViewWidth;
    }
    // The object is declared after the model and so destroyed before it. Closing here lets the
    // model finish while the object it loaded still exists.
    void TearDown() override { model.CloseTimeline(); }

    void Open(const std::string& text) {
        ASSERT_TRUE(object.Parse(text.c_str(), nullptr)) << text;
        ASSERT_TRUE(model.Load(&object));
    }
    std::string Saved() {
        model.Save();
        return object.ToString(0).GetText();
    }
    // The model keeps ownership; the index must name an existing shot.
    PTimelineModel::_SHOT* Shot(int index) { return model.shots[size_t(index)].get(); }

    static constexpr int kViewWidth = 2000;
    PProjectModel project;
    RecordingTimelineHost host;
    PTimelineModel model{&host};
    SJsonObj object;
};
