// The author's hands on a damaged scene in each edit mode, four bytes a step:
// keys with the modifiers held, wheel turns, presses, moves and releases of the
// buttons (pushed as the display sends them), and menu commands 0 to 20,000.
// After every step a fresh load of the scene document gives the view's records.

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "FuzzFramework.h"
#include "FuzzSceneFixture.h"
#include "editors/scene/PGuiScene.h"
#include "gui/core/GUIWM.h"
#include "platform/MessageLoop.h"
#include "platform/Messages.h"

namespace {

// Plays the input as steps on one view that lives as long as the process. Every run empties the
// view, then parses and loads the damaged document again, while the steps within a run build on
// what earlier ones left. In each step the modifier keys pass through the event queue and are
// taken before the action calls the view directly.
constexpr size_t kLargestInput = 256;
constexpr size_t kStep = 4;
constexpr int kLargestCommand = 20000;
// Keys the view answers, and the modifiers held around them.
constexpr int kKeys[] = {VK_BACK,
                         VK_RETURN,
                         VK_ESCAPE,
                         VK_SPACE,
                         VK_PRIOR,
                         VK_NEXT,
                         VK_END,
                         VK_HOME,
                         VK_LEFT,
                         VK_UP,
                         VK_RIGHT,
                         VK_DOWN,
                         VK_INSERT,
                         VK_DELETE,
                         'A',
                         'B',
                         'C',
                         'D',
                         'F',
                         'G',
                         'K',
                         'L',
                         'O',
                         'R',
                         'S',
                         'V',
                         'W',
                         'X',
                         VK_NUMPAD0 + 3,
                         VK_F1 + 3};
constexpr SDL_Keycode kModifierKeys[] = {SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT};

// Members are made in the order they stand, so the framework starts before the scene and the view
// are made, and the constructor's body runs last, when both exist.
struct FuzzSetup {
    FuzzSetup() { view.SetHost(&scene.host); }
    FuzzFramework& framework = StartFuzzFramework();
    fuzzscene::FuzzSceneProject scene{"sceneinput"};
    PGuiScene view;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

void TakeWaiting() {
    MSG msg;
    while (platform::PeekMessage(msg))
        platform::DispatchMessage(msg);
}

// The modifiers of the mask held, the others up.
void HoldModifiers(uint8_t mask) {
    for (size_t i = 0; i < std::size(kModifierKeys); i++) {
        SDL_Event event{};
        // Bit i goes with entry i: a mask of 5 presses shift and alt and releases control. Keys
        // not held get a release too, so none stays down from the step before.
        const bool down = (mask >> i) & 1;
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = kModifierKeys[i];
        event.key.keysym.scancode = SDL_GetScancodeFromKey(kModifierKeys[i]);
        SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    TakeWaiting();
}

void RunStep(PGuiScene& view, const uint8_t* step) {
    // Signed bytes times four give -512 to 508, so negative coordinates occur: 0xFF becomes -4.
    const VEC2 point{int8_t(step[2]) * 4, int8_t(step[3]) * 4};
    HoldModifiers(step[1] >> 5);
    switch (step[0] % 8) {
    case 0:
        // The byte with the modifiers in its top three bits also picks the key: 0x21 is shift with
        // 33 % 30 = 3, the space key. Each mask spans 32 byte values, enough for all 30 keys; with
        // more than 32 keys some pairs would be out of reach.
        view.OnMessage(kCtrlKeyDown, WPARAM(kKeys[step[1] % std::size(kKeys)]), 0, nullptr);
        break;
    case 1:
        view.OnMessage(kCtrlWheel, WPARAM(step[2] & 1), 0, nullptr);
        break;
    case 2:
        view.OnMouse(kCtrlLeftDown, GUIMOUSE{point.x, point.y});
        break;
    case 3:
        view.OnMouse(kCtrlMouseMove, GUIMOUSE{point.x, point.y});
        break;
    case 4:
        view.OnMouse(step[1] & 1 ? kCtrlMiddleDown : kCtrlLeftDoubleClick,
                     GUIMOUSE{point.x, point.y});
        break;
    case 5:
        // The plus one keeps the largest command in reach: bytes 4E 20 give 20,000, and 4E 21 wrap
        // to 0.
        view.OnCommand(nullptr, (step[2] << 8 | step[3]) % (kLargestCommand + 1), 0);
        break;
    case 6:
        view.DragPaintCells(point, (step[1] & 1) != 0);
        break;
    default:
        fuzzscene::EnterEditMode(view, step[2], view.FindObject("O_HERO"));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    PGuiScene& view = setup.view;
    // The qualified name calls the base class's version, even if the view overrides it.
    view.PSceneModel::Clear(/*closing=*/true);
    setup.scene.host.asset->Parse(fuzzscene::kDamagedScene, nullptr);
    setup.scene.host.nextId = 100;
    view.sceneWidth = view.sceneHeight = fuzzscene::kSceneSide;
    view.LoadItems(/*imagesOnly=*/false);
    // One to three bytes left at the end are ignored.
    for (size_t i = 0; i + kStep <= size; i += kStep) {
        RunStep(view, data + i);
        fuzzscene::CheckReloadsEqual(setup.scene.host, view);
    }
    // Releases what the last step held, so the next input does not start with it.
    HoldModifiers(0);
    view.PSceneModel::Clear(/*closing=*/true);
    return 0;
}
