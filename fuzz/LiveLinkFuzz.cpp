// Reads any bytes as a running game's live-link connection, in pieces whose sizes
// the first byte picks, and performs every message on a scenario and an open role:
// a refused block ends the reading, colours stay on the boards' links and the kept
// messages stay bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "GraphMeasureFixed.h"
#include "builder/LiveGraph.h"
#include "builder/LiveLinkReader.h"
#include "builder/PBuildHost.h"
#include "builder/PUnity.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "project/PProjectModel.h"
#include "roles/PScenarioView.h"

namespace {

class FuzzBoards : public PBuildHost {
public:
    FuzzBoards() {
        SJsonObj graph;
        FuzzCheck(graph.Parse(kLiveGraph, nullptr), "the graph parses");
        for (PScenarioView* view : {&m_scenario, &m_role}) {
            view->SetMeasure(&m_measure);
            FuzzCheck(view->Load(graph, nullptr), "the graph loads");
        }
    }
    SGraphBoard* GetLiveScenarioBoard() override { return m_scenario.GetBoard(); }
    SGraphBoard* GetLiveRoleBoard() override { return m_role.GetBoard(); }
    int GetLiveRoleSid() override { return 7; }

    // Every plug keeps one live colour per target.
    void CheckLinks() {
        for (SGraphBoard* board : {m_scenario.GetBoard(), m_role.GetBoard()})
            for (int i = 0; i < board->GetBoxCount(); i++)
                board->GetBox(i)->ForEachPlug([](SGraphPlug* plug) {
                    FuzzCheck(plug->liveColors.GetCount() == plug->targets.GetCount(),
                              "a live colour per link");
                });
    }

private:
    GraphMeasureFixed m_measure;
    PScenarioView m_scenario;
    PScenarioView m_role;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = std::max<size_t>(1, data[0]);
    data++;
    size--;
    FuzzBoards boards;
    PProjectModel project;
    PUnity unity(boards, project);
    LiveLinkReader reader;
    size_t messages = 0;
    for (size_t at = 0; at < size; at += piece) {
        std::vector<LIVE_MESSAGE> read;
        const bool open = reader.Read(data + at, std::min(piece, size - at), read);
        FuzzCheck(read.size() <= piece / LiveLinkReader::kBlockSize + 1, "a block per 24 bytes");
        for (const LIVE_MESSAGE& message : read)
            unity.HandleMessage(message.wParam, message.lParam, /*replay=*/false);
        messages += read.size();
        if (!open) break;
    }
    FuzzCheck(messages <= size / LiveLinkReader::kBlockSize, "no message without its bytes");
    FuzzCheck(unity.GetKeptCount() <= std::min(messages, PUnity::kMaxKeptMessages),
              "the kept messages are bounded");
    unity.Replay();
    boards.CheckLinks();
    return 0;
}
