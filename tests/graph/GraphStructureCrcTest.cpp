/*
 * Checks which numbers of a graph's JSON go into its structure checksum, and in what order. Each
 * row lists the expected numbers, which CrcOf packs as 32-bit values and runs through CRC-32. A
 * box gives its id, then its plugs' targets, before the next box follows; a missing id or a target
 * that is no plain number counts as 0.
 */
#include "graph/GraphStructureCrc.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/formats/Checksum.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graph/SGraphBoard.h"
#include "graph/SGuiGraph.h"

namespace {

uint32_t CrcOf(const std::vector<uint32_t>& values) {
    SMem bytes;
    for (uint32_t value : values)
        bytes.WriteU32(value);
    return GetCRC32Mem(&bytes, 0);
}

} // namespace

TEST(GraphStructureCrc, Rows) {
    struct Case {
        const char* graph;
        std::vector<uint32_t> values; // empty: the checksum is 0
    } cases[] = {
        {R"({"board":{"boxes":[{"id":1}]}})", {1}},
        {R"({"board":{"boxes":[{"id":1,"plugs":[{"trgs":[2,5]}]}]}})", {1, 2, 5}},
        {R"({"board":{"boxes":[{"name":"x"}]}})", {0}},
        {R"({"board":{"boxes":[]}})", {}},
        {R"({})", {}},
        {R"({"board":{"boxes":[{"id":1,"plugs":[{"trgs":[{"id":12}]}]}]}})", {1, 0}},
        {R"({"board":{"boxes":[{"id":3,"x":5,"plugs":[{"trgs":[4]},{"name":"n"}]},{"id":4}]}})",
         {3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        SJsonObj graph;
        ASSERT_TRUE(graph.Parse(c.graph, nullptr));
        // The text is kept to show that computing the checksum leaves the graph unchanged.
        SString before = graph.ToString(0);
        EXPECT_EQ(GetGraphStructureCrc(&graph), c.values.empty() ? 0u : CrcOf(c.values));
        EXPECT_STREQ(graph.ToString(0).GetText(), before.GetText());
    }
    EXPECT_EQ(GetGraphStructureCrc(nullptr), 0u);
    // Pins CrcOf itself, including its low byte first order, to a known value.
    EXPECT_EQ(CrcOf({1}), 0x99F8B879u); // the standard CRC-32 of 01 00 00 00
}

TEST(GraphStructureCrc, ViewMadeInCodeGivesZero) {
    SGuiGraph view;
    SGraphBoard board(&view);
    EXPECT_EQ(board.GetStructureCrc(&view), 0u);
}
