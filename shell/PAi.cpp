/*
 * Loads a plug-in library on first use and passes questions to it through four function pointers.
 * Ask calls Init, which returns at once when the plug-in is loaded and otherwise resolves the
 * entries, allocates the reply buffer and hands over model and key.
 */
#include "shell/PAi.h"

#include <cstring>

#include "gui/core/SAPPSTATE.h"
#include "project/Preferences.h"

namespace {

constexpr const char* kPluginFile = "ai.so";

} // namespace

PAi::~PAi() {
    Release();
}

void PAi::Release() {
    m_loaded = false;
    m_reply.reset();
    m_init = nullptr;
    m_setModel = m_setKey = nullptr;
    m_ask = nullptr;
    // Unloaded last, after the pointers into the library's code have been cleared.
    m_library.Unload();
}

bool PAi::Init() {
    if (m_loaded) return true;
    if (!AppState) return false;
    const SString path = AppState->applicationFolder + kPluginFile;
    m_library.Unload();
    if (!m_library.LoadPrivate(path.GetText())) return false;
    m_init = reinterpret_cast<INITPROC>(m_library.GetEntry("ai_init"));
    m_setModel = reinterpret_cast<SETTEXTPROC>(m_library.GetEntry("ai_set_model"));
    m_setKey = reinterpret_cast<SETTEXTPROC>(m_library.GetEntry("ai_set_key"));
    m_ask = reinterpret_cast<ASKPROC>(m_library.GetEntry("ai_gpt"));
    // All four entries are needed; if one is missing, Release also drops those that were found.
    if (!m_init || !m_setModel || !m_setKey || !m_ask) {
        Release();
        return false;
    }
    m_reply = std::make_unique<char[]>(kReplySize);
    // Must be set before the two Apply calls below, which do nothing while it is false.
    m_loaded = true;
    m_init();
    ApplyModel();
    ApplyKey();
    return true;
}

bool PAi::ApplyModel() {
    if (!m_loaded) return false;
    const SString model = GetSetting("openai_model", /*compressed=*/false);
    m_setModel(model.GetText());
    return true;
}

bool PAi::ApplyKey() {
    if (!m_loaded) return false;
    SString key = GetScrambledSetting("openai_key");
    if (key.IsEmpty()) return false;
    m_setKey(key.GetText());
    // The key does not stay in memory longer than the call.
    std::memset(key.GetBuffer(), 0, size_t(key.GetLength()));
    return true;
}

bool PAi::Ask(const char* instruction, const char* text, SString& reply) {
    if (!Init()) return false;
    SString question(text ? text : "");
    question.ToUtf8();
    SString order(instruction ? instruction : "");
    order.ToUtf8();
    // Clears the previous answer, so that a reply written without its own final zero still ends
    // where the new text ends.
    std::memset(m_reply.get(), 0, kReplySize);
    const bool answered = m_ask(m_reply.get(), order.GetText(), question.GetText());
    // A plug-in that filled the buffer to its end is never read past it.
    m_reply[kReplySize - 1] = 0;
    if (!answered) return false;
    reply = m_reply.get();
    reply.FromUtf8();
    return true;
}
