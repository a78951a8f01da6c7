/*
 * Builds a large JSON document in memory from one seeded random generator, so that each run
 * measures the same content. Batches of scenes and objects are added until the document's compact
 * text is long enough. The generator is passed by reference through the helpers, and each value
 * depends on how many numbers were drawn before it: adding, removing or reordering one draw
 * changes the content that follows.
 */
#include "ProjectGenerator.h"

#include <random>
#include <string>

#include "core/formats/SJsonArray.h"

namespace {

// Printable ASCII with the odd quote, backslash and line break, as author texts
// and scripts have them.
std::string MakeText(std::mt19937& random, int length) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789_.,;()=+-\"\\\n";
    std::string text(size_t(length), ' ');
    // The array's size counts its closing zero, which must not be drawn, as it would end the text
    // early where it is passed on as a C string.
    for (char& c : text)
        c = Letters[random() % (sizeof(Letters) - 1)];
    return text;
}

void FillItem(SJsonObj& item, std::mt19937& random, int index) {
    item.SetString("uid", ("I_Item" + std::to_string(index)).c_str());
    item.SetInt("id", 32 + index);
    // From -1000 to 2999, and y below from -500 to 2499, so negative numbers are covered too.
    item.SetInt("x", int(random() % 4000) - 1000);
    item.SetInt("y", int(random() % 3000) - 500);
    item.SetFloat("scale", float(random() % 4000) / 1000);
    item.SetFloat("alpha", float(random() % 1000) / 1000);
    item.SetBool("visible", random() % 4 != 0);
    // Between 8 and 31 characters; the length is drawn before the characters.
    item.SetString("name", MakeText(random, 8 + int(random() % 24)).c_str());
    SJsonArray* path = item.GetArray("path");
    for (int k = 0; k < 6; k++)
        path->AddInt(int(random() % 2000));
    // About one item in three gets a script, of 100 to 499 characters. The others draw nothing
    // further here.
    if (random() % 3 == 0)
        item.SetString("script", MakeText(random, 100 + int(random() % 400)).c_str());
    SJsonObj* text = item.GetObj("text");
    for (const char* language : {"en", "fr", "de"})
        text->SetString(language, MakeText(random, 10 + int(random() % 40)).c_str());
}

} // namespace

std::unique_ptr<SJsonObj> MakeProject() {
    // The standard fixes this engine's sequence for a given seed, and the values are taken with
    // plain remainders, not with the library's distributions, whose results may differ between
    // implementations.
    std::mt19937 random(2024);
    auto project = std::make_unique<SJsonObj>();
    // Relies on GetObj and GetArray creating a member that does not exist yet, as does the rest of
    // the function.
    SJsonObj* game = project->GetObj("project")->GetObj("game");
    game->SetString("name", "Benchmark");
    game->SetInt("width", 1920);
    game->SetInt("height", 1080);
    SJsonArray* scenes = project->GetArray("scenes");
    SJsonArray* objects = project->GetArray("objects");
    // Runs across all scenes and is never reset, so item uids and ids stay unique in the project.
    int index = 0;
    // Measuring the length turns the whole document into text, so it is done once per batch of 40
    // and the result may pass the limit by up to a batch.
    for (int n = 0; project->ToString(0).GetLength() < ProjectBytes; n++) {
        // Both loops advance n, so the numbers skip one between batches: 0 to 39, then 41 to 80.
        // They stay unique. One batch holds 40 * 4 * 12 = 1,920 items and 40 * 3 * 16 = 1,920
        // animation frames.
        for (int s = 0; s < 40; s++, n++) {
            SJsonObj* scene = scenes->AddObj(-1);
            scene->SetString("uid", ("S_Scene" + std::to_string(n)).c_str());
            scene->SetInt("sid", n);
            SJsonArray* layers = scene->GetArray("layers");
            for (int l = 0; l < 4; l++) {
                SJsonObj* layer = layers->AddObj(-1);
                layer->SetString("name", ("LAYER_" + std::to_string(l)).c_str());
                layer->SetFloat("depth", float(l) * 0.25f);
                SJsonArray* items = layer->GetArray("items");
                for (int i = 0; i < 12; i++)
                    FillItem(*items->AddObj(-1), random, index++);
            }
            SJsonObj* object = objects->AddObj(-1);
            object->SetString("uid", ("O_Object" + std::to_string(n)).c_str());
            SJsonObj* animations = object->GetObj("animations");
            for (const char* name : {"idle", "walk", "talk"}) {
                SJsonObj* animation = animations->GetObj(name);
                animation->SetInt("fps", 12);
                SJsonArray* frames = animation->GetArray("frames");
                for (int f = 0; f < 16; f++) {
                    SJsonObj* frame = frames->AddObj(-1);
                    frame->SetInt("x", int(random() % 64));
                    frame->SetInt("y", int(random() % 64));
                    frame->SetFloat("time", 0.08f);
                }
            }
        }
    }
    return project;
}
