/*
 * Checks the hand-over that frees large sets of JSON items: Hand takes a set or refuses it, and a
 * refused set still belongs to the caller. It refuses small sets and, while a container with a
 * hook lives, large ones too. Drain follows the hand-overs, and whole documents are also dropped
 * on several threads at once.
 */
#include "core/formats/SJsonTeardown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HookLog.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

// count values, owned by the caller until handed over.
std::vector<SJsonItem*> MakeValues(int count) {
    std::vector<SJsonItem*> items;
    for (int i = 0; i < count; i++)
        items.push_back(new SJsonValue(i));
    return items;
}

// Frees a set that Hand refused; a set it took must not come here, or its items would be deleted
// twice.
void DeleteAll(const std::vector<SJsonItem*>& items) {
    for (SJsonItem* item : items)
        delete item;
}

// A project-like text: an array of many objects, each with a few members.
std::string MakeLargeText(int objects) {
    std::string text = "{\"scenes\":[";
    for (int i = 0; i < objects; i++)
        text += (i ? "," : "") + std::string("{\"name\":\"scene ") + std::to_string(i) +
                "\",\"x\":" + std::to_string(i) + ",\"items\":[1,2,3]}";
    return text + "]}";
}

TEST(SJsonTeardown, TakesOnlyLargeSetsWhileNoHookedContainerLives) {
    struct CASE {
        const char* name;
        int count;
        bool hookedAlive;
        bool taken;
    } cases[] = {
        {"one below the least", SJsonTeardown::kMinItems - 1, false, false},
        {"the least", SJsonTeardown::kMinItems, false, true},
        {"many", SJsonTeardown::kMinItems * 8, false, true},
        {"many, a hooked container alive", SJsonTeardown::kMinItems * 8, true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SJsonObj> hooked;
        if (c.hookedAlive) hooked = SJsonObj::New(HookLog::Hook());
        std::vector<SJsonItem*> items = MakeValues(c.count);
        const bool taken = SJsonTeardown::Hand(items.data(), int(items.size()));
        EXPECT_EQ(taken, c.taken);
        if (!taken) DeleteAll(items);
        SJsonTeardown::Drain();
    }
}

TEST(SJsonTeardown, HookedTreesAreDestroyedOnTheCallersThreadBeforeDeleteReturns) {
    HookLog log;
    auto root = SJsonArray::New(HookLog::Hook());
    constexpr int kObjects = SJsonTeardown::kMinItems * 4;
    // Each pass makes two containers, the object and its items array, so with the root the
    // expected count is 1 + 2 * kObjects.
    for (int i = 0; i < kObjects; i++)
        root->AddObj(-1)->GetArray("items")->AddInt(i);
    // Forgets what was logged while building, so that the count below covers the deletion alone.
    log.Clear();
    root.reset();
    EXPECT_EQ(log.Count(JSON_HOOK::Destroyed), 1 + 2 * kObjects)
        << "every container reported before the deletion returned";
}

TEST(SJsonTeardown, ClearingTheLastHookLetsLargeSetsGoAgain) {
    auto obj = SJsonObj::New(HookLog::Hook());
    // One set serves both calls: the first is refused and leaves the items untouched and owned
    // here, so they can be offered again.
    std::vector<SJsonItem*> items = MakeValues(SJsonTeardown::kMinItems);
    EXPECT_FALSE(SJsonTeardown::Hand(items.data(), int(items.size())));
    obj->SetHook(JSON_HOOK());
    EXPECT_TRUE(SJsonTeardown::Hand(items.data(), int(items.size())));
    SJsonTeardown::Drain();
}

TEST(SJsonTeardown, DocumentsDroppedOnManyThreadsWhileOthersAreReadStayWhole) {
    const std::string text = MakeLargeText(SJsonTeardown::kMinItems * 2);
    // Each thread counts in its own slot of checked, so no lock is needed. A failed ASSERT only
    // leaves this lambda, which the short count then shows.
    auto work = [&text](int rounds, int* checked) {
        for (int r = 0; r < rounds; r++) {
            auto document = std::make_unique<SJsonObj>();
            ASSERT_TRUE(document->Parse(text.c_str(), nullptr));
            SJsonArray* scenes = document->GetArray("scenes");
            ASSERT_EQ(scenes->GetCount(), SJsonTeardown::kMinItems * 2);
            const auto* last = SJsonItem::AsObj(scenes->GetItemAt(scenes->GetCount() - 1));
            ASSERT_NE(last, nullptr);
            if (last->GetInt("x") == scenes->GetCount() - 1) (*checked)++;
        }
    };
    constexpr int kThreads = 4;
    constexpr int kRounds = 6;
    int checked[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back(work, kRounds, &checked[t]);
    // Joined first, so no thread can still hand items over when Drain runs or write a count that
    // is being read.
    for (std::thread& thread : threads)
        thread.join();
    SJsonTeardown::Drain();
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(checked[t], kRounds);
}

} // namespace
